/*
 * Turns a result code into French words for the player with a single switch. The class's own codes
 * are zero or negative and errno values are positive, so both kinds share the switch without
 * clashing.
 */
#include "engine/net/net_error.h"

#include <cerrno>

#include <fmt/printf.h>

std::string NetError::error_text(int code) {
    switch (code) {
        case OK: return "aucune erreur";
        case ALREADY_IN_USE: return "déjà utilisé";
        case INVALID_PARAMETER: return "paramètre invalide";
        case CANNOT_CREATE: return "création impossible";
        // What creating a folder or binding a socket can give.
        case EADDRINUSE: return "port déjà utilisé";
        case EADDRNOTAVAIL: return "adresse indisponible";
        case EACCES: return "accès refusé";
        case EPERM: return "opération non permise";
        case EEXIST: return "le fichier existe déjà";
        case ENOENT: return "fichier ou dossier introuvable";
        case ENOTDIR: return "un fichier occupe la place d'un dossier";
        case EISDIR: return "un dossier occupe la place d'un fichier";
        case ENOSPC: return "plus de place sur le disque";
        case EROFS: return "support en lecture seule";
        case ENAMETOOLONG: return "nom de fichier trop long";
        case ELOOP: return "trop de liens symboliques";
        case EIO: return "erreur d'entrée-sortie";
        case ENOMEM: return "mémoire insuffisante";
        // The process limit and the system-wide limit on open files share one text.
        case EMFILE:
        case ENFILE: return "trop de fichiers ouverts";
        // Take care when adding errno names: some share a value on certain systems, as EOPNOTSUPP
        // does with this one on Linux, and duplicate case labels do not compile.
        case ENOTSUP: return "opération non prise en charge";
        // Any other code keeps its number in the text.
        default: return fmt::sprintf("erreur système %d", code);
    }
}
