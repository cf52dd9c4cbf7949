// The slot table against the assembled program: every window service slot is either filled or
// named empty with its reason, and a slot named empty is in fact empty.

#include "tests/shell/JourneySupport.h"

#include "shell/CommandSlots.h"

#include <QSet>
#include <QString>

namespace {

using shell_test::JourneyTest;

// Launches the program with a drawing, reads the window service slots as they then stand and holds
// them against the table in both directions. The rows are first indexed by name, then each current
// slot looks up its row and compares its filled state with what the row says, and last each row
// must have met a slot. Names alone join the two lists, so a duplicate on either side also fails.
class CommandSlotsTest : public JourneyTest { };

// False for null as well as for an empty string, so a row can leave a text out either way.
bool Said(const char* text)
{
    return text && *text;
}

TEST_F(CommandSlotsTest, EverySlotIsFilledOrNamedEmptyWithItsReason)
{
    ASSERT_NE(LaunchWithDrawing(), nullptr);

    const std::vector<command_slots::Slot> current = command_slots::CurrentSlots();
    // The command entries, the tools controller factory and the palettes manager.
    EXPECT_EQ(int(current.size()), command_slots::CommandEntriesCount() + 2);

    QHash<QString, const command_slots::Row*> table;
    for (const command_slots::Row& row : command_slots::Table()) {
        const QString name = QString::fromLatin1(row.name);
        EXPECT_FALSE(table.contains(name)) << "listed twice: " << row.name;
        // Two bools that must differ make an exclusive or: true with true fails, and so does false
        // with false.
        EXPECT_NE(Said(row.filledBy), Said(row.emptyBecause))
            << row.name << ": says who fills it or why it is empty, not both or neither";
        table.insert(name, &row);
    }

    QSet<QString> seen;
    for (const command_slots::Slot& slot : current) {
        const QString name = QString::fromLatin1(slot.name);
        EXPECT_FALSE(seen.contains(name)) << "slot listed twice: " << slot.name;
        seen.insert(name);
        const command_slots::Row* row = table.value(name);
        // A name missing from the hash gives a null row, which must not reach the checks below;
        // the remaining slots are still compared.
        if (!row) {
            ADD_FAILURE() << "slot " << slot.name << " is not in the table ("
                          << (slot.filled ? "filled" : "empty") << ")";
            continue;
        }
        if (slot.filled)
            EXPECT_FALSE(Said(row->emptyBecause))
                << "slot " << slot.name << " is filled now: remove its line \"" << row->emptyBecause
                << "\" and say who fills it";
        else
            EXPECT_TRUE(Said(row->emptyBecause))
                << "slot " << slot.name << " is empty and the table gives no reason"
                << (Said(row->filledBy) ? " (it says it is filled by " : "")
                << (Said(row->filledBy) ? row->filledBy : "") << (Said(row->filledBy) ? ")" : "");
    }
    for (auto it = table.begin(); it != table.end(); ++it)
        EXPECT_TRUE(seen.contains(it.key())) << "the table names no slot: " << it.value()->name;
}

} // namespace
