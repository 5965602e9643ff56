#include "actors/player/talvane_looks.h"

#include <unordered_map>

#include <fmt/printf.h>

#include "engine/canvas/image.h"
#include "engine/canvas/texture_cache.h"
#include "engine/core/det.h"
#include "engine/core/utf8.h"
#include "engine/scene/sprite_frames.h"
#include "engine/vfs/cache_registry.h"

namespace {

// Characters that never belong in a name shown to other players: controls,
// delete, zero-width characters and direction marks, the byte-order mark, and
// the bidirectional embeddings and isolates (they could reverse the text
// around the name in chat and tags).
// Dropped from names since a change after names were first stored: a C1
// control or a line or paragraph separator moves a terminal's cursor or
// breaks a line as surely as a C0 control does.
bool late_control(char32_t c) { return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

bool dropped_from_name(char32_t c) {
    return c < 0x20 || c == 0x7F || late_control(c) || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF ||
           (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Strips spaces and control characters (codes up to 32) from both ends.
std::u32string_view trim_controls(std::u32string_view s) {
    while (!s.empty() && s.front() <= 0x20) s.remove_prefix(1);
    while (!s.empty() && s.back() <= 0x20) s.remove_suffix(1);
    return s;
}

// The three caches: strips by game path, frame sets by layer ("body" or
// "hair:" and the look id), portraits by look and frame. They live for the
// run. Unknown look ids are keyed by the look they fall back to, so ids sent
// by other players cannot grow them.
struct LookCaches {
    TextureCache strips;
    std::unordered_map<std::string, std::shared_ptr<const SpriteFrames>> frame_sets;
    std::unordered_map<std::string, TextureRef> portraits;
};

LookCaches& caches() {
    static LookCaches instance;
    [[maybe_unused]] static const bool registered = CacheRegistry::add("looks", &TalvaneLooks::clear_caches);
    return instance;
}

const TalvaneLooks::Word* find_word(const auto& table, std::string_view id) {
    for (const auto& row : table)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace

bool TalvaneLooks::valid_look(std::string_view id) {
    for (const Look& row : LOOKS)
        if (row.id == id) return true;
    return false;
}

std::string TalvaneLooks::migrate(std::string_view id) {
    if (valid_look(id)) return std::string(id);
    for (std::size_t i = 0; i < PIXEL_PLAINS.size(); ++i)
        if (PIXEL_PLAINS[i] == id) return std::string(ORDER[i % ORDER.size()]);
    return {};
}

const TalvaneLooks::Look& TalvaneLooks::look(std::string_view id) {
    for (const Look& row : LOOKS)
        if (row.id == id) return row;
    static_assert(LOOKS.front().id == DEFAULT);
    return LOOKS.front();
}

std::string TalvaneLooks::label(std::string_view id) {
    const Look& row = look(id);
    const Word* style = find_word(STYLES, row.style);
    const Word* color = find_word(COLORS, row.color);
    return fmt::sprintf("%s, %s", style ? style->word : row.style, color ? color->word : row.color);
}

const TalvaneLooks::Anim& TalvaneLooks::anim(std::string_view name) {
    for (const Anim& row : ANIMS)
        if (row.name == name) return row;
    return ANIMS.front();
}

double TalvaneLooks::duration(std::string_view anim_name) {
    const Anim& row = anim(anim_name);
    return static_cast<double>(row.frames) / static_cast<double>(row.fps);
}

std::string TalvaneLooks::body(std::string_view anim_name) {
    std::string path(FOLDER);
    path += anim(anim_name).name;
    path += "_body.png";
    return path;
}

std::string TalvaneLooks::hair(std::string_view id, std::string_view anim_name) {
    const Look& row = look(id);
    std::string path(FOLDER);
    path += anim(anim_name).name;
    path += '_';
    path += row.style;
    // Brown hair is each style's plain strip.
    if (row.color != "brun") {
        path += '_';
        path += row.color;
    }
    path += ".png";
    return path;
}

std::string TalvaneLooks::clean_name(std::string_view text) {
    const std::u32string decoded = utf8::decode(text);
    std::u32string kept;
    kept.reserve(decoded.size());
    for (char32_t c : trim_controls(decoded)) {
        if (dropped_from_name(c)) continue;
        // Collapsing while copying gives the same text as replacing double
        // spaces until none remain.
        if (c == U' ' && !kept.empty() && kept.back() == U' ') continue;
        kept.push_back(c);
    }
    if (kept.size() > static_cast<std::size_t>(NAME_MAX)) kept.resize(NAME_MAX);

    // Dropping characters or cutting can leave a space at either end.
    std::u32string_view result(kept);
    while (!result.empty() && result.front() == U' ') result.remove_prefix(1);
    while (!result.empty() && result.back() == U' ') result.remove_suffix(1);
    return utf8::encode(result);
}

std::string TalvaneLooks::without_late_controls(std::string_view text) {
    // Byte-wise, so that everything else, invalid sequences included, reaches
    // valid_character unchanged and is judged there.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        if (byte == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const auto last = static_cast<unsigned char>(text[i + 2]);
            if (last == 0xA8 || last == 0xA9) {
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string TalvaneLooks::name_error(std::string_view text) {
    if (utf8::length(clean_name(text)) < static_cast<std::size_t>(NAME_MIN))
        return fmt::sprintf("Choisissez un nom de %d à %d caractères.", NAME_MIN, NAME_MAX);
    if (trim_controls(utf8::decode(text)).size() > static_cast<std::size_t>(NAME_MAX))
        return fmt::sprintf("Le nom est limité à %d caractères.", NAME_MAX);
    return {};
}

bool TalvaneLooks::valid_character(const Value& data) {
    if (!data.is_object()) return false;
    if (data.empty()) return true;
    if (data.size() != 2 || !data.contains("name") || !data.contains("look")) return false;
    const Value& name = data["name"];
    if (!name.is_string()) return false;
    const std::string& text = name.get_ref<const std::string&>();
    return name_error(text).empty() && clean_name(text) == text && valid_look(data["look"]);
}

TextureRef TalvaneLooks::strip(const std::string& path) { return caches().strips.load(path); }

std::shared_ptr<const SpriteFrames> TalvaneLooks::frames(std::string_view id, std::string_view layer) {
    const bool is_body = layer == "body";
    const Look& worn = look(id);
    const std::string key = is_body ? std::string("body") : "hair:" + std::string(worn.id);
    LookCaches& all = caches();
    if (auto found = all.frame_sets.find(key); found != all.frame_sets.end()) return found->second;

    auto set = std::make_shared<SpriteFrames>();
    for (const Anim& animation : ANIMS) {
        set->add_animation(animation.name, animation.fps, animation.loops);
        const TextureRef source = strip(is_body ? body(animation.name) : hair(worn.id, animation.name));
        set->add_strip(animation.name, source, FRAME, animation.frames);
    }
    all.frame_sets.emplace(key, set);
    return set;
}

TextureRef TalvaneLooks::portrait(std::string_view id, int64_t index) {
    const Look& row = look(id);
    const int64_t frame = det::pos_mod(index, ANIMS.front().frames);
    const std::string key = fmt::sprintf("%s/%d", row.id, frame);
    LookCaches& all = caches();
    if (auto found = all.portraits.find(key); found != all.portraits.end()) return found->second;

    std::optional<Image> picture = Image::create(PORTRAIT_SIZE, PORTRAIT_SIZE);
    if (!picture) return nullptr;
    // The head sits in the same square of every idle frame.
    const Rect2i head(static_cast<int>(frame) * FRAME.x + 36, 16, PORTRAIT_SIZE, PORTRAIT_SIZE);
    for (const std::string& path : {body("idle"), hair(row.id, "idle")}) {
        TextureRef source = strip(path);
        if (source && source->image) picture->blend_rect(*source->image, head, {0, 0});
    }
    TextureRef made = all.strips.from_image(std::move(*picture));
    all.portraits.emplace(key, made);
    return made;
}

TextureRef TalvaneLooks::full(std::string_view id, int64_t index) { return portrait(id, index); }

void TalvaneLooks::clear_caches() {
    LookCaches& all = caches();
    all.strips.clear();
    all.frame_sets.clear();
    all.portraits.clear();
}
