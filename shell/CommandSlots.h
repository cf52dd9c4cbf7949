#pragma once

#include <vector>

// The document window's service slots (DocumentCommandEntries, the tools controller factory
// and the palettes manager) and who fills them. A slot that stays empty disables its command:
// the table says why, so that an empty slot is a stated fact and not a silent one.
namespace command_slots {

// One slot as the program now has it.
struct Slot {
    const char* name;
    bool filled;
};

// One line of the table: who fills the slot, or why it stays empty (exactly one of them).
struct Row {
    const char* name;
    const char* filledBy;
    const char* emptyBecause;
};

// Every slot, one line per member, in declaration order.
std::vector<Slot> CurrentSlots();
// The table of every slot.
const std::vector<Row>& Table();
// The members DocumentCommandEntries declares; CurrentSlots() lists each of them.
int CommandEntriesCount();

} // namespace command_slots
