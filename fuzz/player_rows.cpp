// The rows of a snapshot or a welcome, as a client reads them before any
// actor is made or moved. Input is one JSON document (the shape a row has
// once the packet reader took it in). A row read must write back into a
// row that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/json.h"
#include "fuzz_support.h"
#include "multiplayer/replication_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet_log();
    const auto value = parse_json(std::string_view(reinterpret_cast<const char*>(data), size), JsonLimits{16, 4096, 65536});
    if (!value) return 0;
    const Value rows = value->is_array() ? *value : Value::array({*value});
    for (const Value& row : rows) {
        (void)EnemyRow::index(row, 20);
        (void)ResourceRow::index(row, 64);
        const auto read = PlayerRow::read(row);
        if (!read) continue;
        const auto again = PlayerRow::read(read->to_value());
        fuzz::expect(again && again->to_value() == read->to_value(), "a player row reads back as written", row.dump());
    }
    return 0;
}
