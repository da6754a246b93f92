// Room in the UI draw list made when a screen is built: a sheet built hidden and shown later
// adds nothing to the draw list's heap use on its first showing (counted as global operator
// new calls), and the room a destroyed screen held is given back.
#include "alloc_counter.h"
#include "platform/local/overlay_ui.h"
#include "support/ui_fixture.h"

using namespace ui_testing;
namespace overlay = eng::local::overlay;

namespace {

class DrawRoomTest : public UITest {
  protected:
    // A sheet like the store's review prompt: a dimming layer, a panel, labels longer than a
    // string's own small buffer (one with an outline, one wrapped over lines) and a button.
    eng::GameObject* BuildSheet() {
        eng::GameObject* root = overlay::CreateOverlay("Sheet", 30, /*hidden=*/true);
        eng::GameObject* panel = overlay::AddImage(
            root, "Panel", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 330.0f}, {1000.0f, 620.0f}}, overlay::kSheet);
        eng::Text* title =
            overlay::AddLabel(panel, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 100.0f}},
                              "Enjoying the game so far?", 68, overlay::kInk);
        title->SetOutline(eng::Color(0, 0, 0, 1), 3.0f);
        eng::Text* hint =
            overlay::AddLabel(panel, "Hint", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -175.0f}, {300.0f, 200.0f}},
                              "Tap a star to rate it on the store, or not now.", 42, overlay::kMuted);
        hint->SetWrap(true);
        overlay::AddButton(panel, "Later", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 95.0f}, {420.0f, 120.0f}}, "",
                           overlay::kSheet, "Not now, thank you", overlay::kAccent, 52);
        overlay::FinishHidden(root);
        return root;
    }
};

}  // namespace

TEST_F(DrawRoomTest, AHiddenSheetsFirstShowingAddsNothingToTheDrawListsHeapUse) {
    // A screen beneath it, shown all along (built too: graphics added from code make no room).
    eng::GameObject* backdrop = overlay::CreateOverlay("Backdrop", 0, /*hidden=*/true);
    overlay::AddLabel(backdrop, "Level", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 100.0f}},
                      "LEVEL 5 of the ring", 60, overlay::kInk);
    overlay::FinishHidden(backdrop);
    backdrop->SetActive(true);
    eng::GameObject* sheet = BuildSheet();
    Step(2);
    const size_t before = ui().drawList().commands.size();  // the list is built as it is asked for
    sheet->SetActive(true);
    Step();
    const uint64_t allocations = bench::ThreadHeapAllocations();
    const eng::UIDrawList& list = ui().drawList();
    EXPECT_EQ(bench::ThreadHeapAllocations() - allocations, 0u);
    // The sheet is drawn: its dimming layer, panel, button and three labels, the wrapped one on lines.
    EXPECT_EQ(list.commands.size(), before + 6);
    const eng::UITextRun* hint = list.FindText("Tap a star");
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->spans.size(), 1u);
    EXPECT_NE(list.FindText("Not now, thank you"), nullptr);
}

TEST_F(DrawRoomTest, ADestroyedSheetGivesItsRoomBack) {
    MakeCanvas();
    const eng::UIDrawRoom empty = ui().drawRoom();
    eng::GameObject* sheet = BuildSheet();
    const eng::UIDrawRoom built = ui().drawRoom();
    EXPECT_EQ(built.texts, empty.texts + 3);
    EXPECT_EQ(built.quads, empty.quads + 3);  // the dimming layer, the panel and the button
    EXPECT_GE(built.glyphs, empty.glyphs + std::string("Enjoying the game so far?").size() * 2);
    eng::Destroy(sheet);
    Step();
    BuildSheet();  // built again, as after a reload: the room does not pile up
    EXPECT_EQ(ui().drawRoom().texts, built.texts);
    EXPECT_EQ(ui().drawRoom().quads, built.quads);
    EXPECT_EQ(ui().drawRoom().glyphs, built.glyphs);
}
