/*
 * Builds the item sheet by giving each item's painter a Sketch of the cell its record names, then
 * draws the coin and boot into the two reserved cells. The picture joins out only after the last
 * icon, so an early return leaves out as it was.
 */
#include "item_sheet.h"

#include "data/talvane_item.h"
#include "item_icons.h"

namespace item_sheet {

std::string paint(Pictures& out, const TalvaneCatalog::Tables& records) {
    // The catalog has logged each broken record already; one line says why
    // the sheet stops.
    if (!records.error.empty()) return records.error.substr(0, records.error.find('\n'));
    Image sheet = pen::blank(TalvaneItem::SHEET_SIZE.x, TalvaneItem::SHEET_SIZE.y);
    const Vec2i cell{TalvaneItem::ICON_SIZE, TalvaneItem::ICON_SIZE};
    for (const auto& [id, item] : records.items) {
        const item_icons::Painter painter = item_icons::find(id);
        if (painter == nullptr) return "no icon painter for the item \"" + id + "\"";
        if (!item.has_icon()) return "the item \"" + id + "\" names no icon cell";
        // The Sketch starts at the item's cell, so a painter's (0, 0) lands on that cell's corner.
        Sketch s(sheet, item.icon_region.position, cell);
        painter(s);
    }
    Sketch coin(sheet, TalvaneItem::RESERVED_ICONS[0], cell);
    item_icons::coin(coin);
    Sketch boot(sheet, TalvaneItem::RESERVED_ICONS[1], cell);
    item_icons::winged_boot(boot);
    out.push_back({TalvaneItem::ITEM_SHEET, std::move(sheet)});
    return {};
}

}  // namespace item_sheet
