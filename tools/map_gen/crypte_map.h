#pragma once

#include "crypt_layout.h"
#include "engine/core/json.h"

// The crypt under the village: four rooms in a row of trials joined by
// corridors. The keeper waits in the first; blocks and plates fill the
// second; past the portcullis the rune wall hides the lever; the lever opens
// the door down to the guardian and the chest.
namespace crypte_map {

const CryptLayout& layout();
Value document();

}  // namespace crypte_map
