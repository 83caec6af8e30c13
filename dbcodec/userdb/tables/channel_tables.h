// Network, transponder and service tables with their relation tables: loading from an
// image, emitting the record buffer's table section, writing a fresh image.
#pragma once

#include <cstdint>
#include <vector>

#include "../tables/image_slots.h"

namespace krx::userdb {

class DbMode;

// A decoded relation entry; an unused position keeps all ones.
struct RelationEntry {
    uint8_t sysType = 0x0F;
    uint8_t svcType = 0x03;
    uint16_t parent = 0x0FFF; // ordinal of the parent among those of the same system type
    uint16_t index = 0xFFFF;  // item index
};

struct TableCounts {
    uint32_t networks = 0, transponders = 0, services = 0;
};

class ChannelTables {
  public:
    explicit ChannelTables(const DbMode &mode);

    // Relation tables (service, transponder, network), then the item tables, from an
    // image whose banks are in order. False after the relation message.
    bool load(const unsigned char *image, size_t size, uint16_t formatVersion, void *owner);
    // Gives every service reached through the service relation the LCN p + 1.
    void renumberLcns();
    // Appends the networks with their transponders and services in relation order.
    TableCounts emit(std::vector<unsigned char> &out) const;

    const std::vector<RelationEntry> &relations(int which) const { return rels_[which]; }

  private:
    const DbMode &mode_;
    int64_t max_[3];                      // network, transponder, service items
    std::vector<RelationEntry> rels_[3];  // indexed like max_
    std::vector<unsigned char> items_[3]; // items x item size, 0xFF when never stored
};

// Writes the table section of a record buffer into a formatted image; stops when the
// section ends, a count limit is reached or a table has no further slot.
TableCounts writeChannelTables(const DbMode &mode, ImageRef image, const unsigned char *section,
                               size_t length, const TableCounts &limits);

} // namespace krx::userdb
