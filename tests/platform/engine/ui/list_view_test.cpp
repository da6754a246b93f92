// The recycling list view asks only for rows in view and reuses the views that scroll out.
#include "support/ui_fixture.h"

using namespace ui_testing;

namespace {

class TestRow : public eng::ListViewRow {
  public:
    int shows = -1;  // the row this view was last filled for
    int refreshes = 0;
    void RefreshRow() override { ++refreshes; }
};

class TestSource : public eng::ListViewDataSource {
  public:
    int rows = 10;
    float size = 200.0f;
    int* clicks = nullptr;  // when set, every row view gets a button
    std::vector<int> asked;
    std::vector<eng::ListViewRow*> recycledGiven;
    int NumberOfRows(eng::ListView&) override { return rows; }
    float RowSize(eng::ListView&, int) override { return size; }
    eng::ListViewRow* RowView(eng::ListView& list, int row, eng::ListViewRow* recycled) override {
        asked.push_back(row);
        recycledGiven.push_back(recycled);
        auto* view = static_cast<TestRow*>(recycled);
        if (!view) {
            eng::GameObject* go = eng::CreateUIObject("row", list.transform());
            go->AddComponent<eng::Image>();
            view = go->AddComponent<TestRow>();
            if (clicks) {
                int* c = clicks;
                go->AddComponent<eng::Button>()->onClick.AddListener([c] { ++*c; });
            }
        }
        view->shows = row;
        return view;
    }
    void Forget() {
        asked.clear();
        recycledGiven.clear();
    }
};

std::vector<int> ShownRows(const eng::ListView& list) {
    std::vector<int> out;
    for (auto* v : list.VisibleRows()) out.push_back(static_cast<TestRow*>(v)->shows);
    return out;
}

class ListViewTest : public UITest {
  protected:
    // A 600 x 600 list in the middle of a 1080 x 1920 screen: rows of 200 fill it with three.
    eng::ListView* MakeList(TestSource& source) {
        eng::GameObject* canvas = MakeCanvas();
        eng::GameObject* go = eng::CreateUIObject("list", canvas->transform());
        go->GetComponent<eng::RectTransform>()->SetSizeDelta({600, 600});
        auto* list = go->AddComponent<eng::ListView>();
        list->SetDataSource(&source);
        return list;
    }
};

}  // namespace

TEST_F(ListViewTest, OnlyRowsInViewAreAskedAndScrolledOutViewsAreReused) {
    TestSource source;
    eng::ListView* list = MakeList(source);
    list->ReloadData(0.0f);
    EXPECT_EQ(source.asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(source.recycledGiven, (std::vector<eng::ListViewRow*>{nullptr, nullptr, nullptr}));
    EXPECT_FLOAT_EQ(list->contentHeight(), 2000.0f);
    eng::ListViewRow* firstView = list->RowViewFor(0);

    // 250 down: rows 1 to 4 overlap the view; row 0's view comes back as row 3.
    source.Forget();
    list->SetScrollPosition(250.0f);
    EXPECT_EQ(ShownRows(*list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(source.asked, (std::vector<int>{3, 4}));
    EXPECT_EQ(source.recycledGiven, (std::vector<eng::ListViewRow*>{firstView, nullptr}));
    EXPECT_EQ(list->RowViewFor(3), firstView);
    EXPECT_FALSE(list->RowViewFor(0));

    // Rows sit where the scroll puts them: row 1's top is 50 above the list's top edge.
    const eng::Rect listRect = list->GetComponent<eng::RectTransform>()->screenRect();
    const eng::Rect row1 = list->RowViewFor(1)->GetComponent<eng::RectTransform>()->screenRect();
    EXPECT_NEAR(row1.y + row1.height, listRect.y + listRect.height + 50.0f, 1e-3f);
    EXPECT_NEAR(row1.width, 600.0f, 1e-3f);

    // To the end: rows 7 to 9, three views reused, nothing created.
    source.Forget();
    list->ReloadData(1.0f);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 1400.0f);
    EXPECT_EQ(source.asked, (std::vector<int>{7, 8, 9}));
    for (auto* r : source.recycledGiven) EXPECT_NE(r, nullptr);
    EXPECT_EQ(list->recycledCount(), 1);  // four views exist, three in use
}

TEST_F(ListViewTest, RefreshVisibleRowsTouchesOnlyTheRowsInView) {
    TestSource source;
    eng::ListView* list = MakeList(source);
    list->ReloadData(0.0f);
    list->SetScrollPosition(300.0f);  // rows 1 to 4: a fourth view is made
    list->SetScrollPosition(600.0f);  // rows 3 to 5: one view waits in the pool
    list->RefreshVisibleRows();
    for (auto* v : list->VisibleRows()) EXPECT_EQ(static_cast<TestRow*>(v)->refreshes, 1);
    int pooledRefreshes = 0;
    std::vector<TestRow*> all;
    list->transform()->GetComponentsInChildren(all, true);
    for (TestRow* r : all)
        if (!r->gameObject()->activeSelf()) pooledRefreshes += r->refreshes;
    EXPECT_EQ(pooledRefreshes, 0);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(list->recycledCount(), 1);
}

TEST_F(ListViewTest, DraggingScrollsAndATooShortListDoesNotMove) {
    TestSource source;
    eng::ListView* list = MakeList(source);
    list->ReloadData(0.0f);
    // Touch drag upwards by 125 pixels (screen y grows upwards): content follows the finger.
    Down({540, 900}, 0, true);
    Move({540, 950});
    Move({540, 1025});
    Up({540, 1025}, 0, true);
    EXPECT_NEAR(list->scrollPosition(), 125.0f, 1e-3f);
    // Mouse drag back down past the start: the scroll stops at 0.
    Down({540, 900}, 0, false);
    Move({540, 600}, false);
    Up({540, 600}, 0, false);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);

    source.rows = 2;
    list->ReloadData(0.5f);
    Down({540, 900}, 0, true);
    Move({540, 1100});
    Up({540, 1100}, 0, true);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
    EXPECT_EQ(ShownRows(*list), (std::vector<int>{0, 1}));
}

TEST_F(ListViewTest, ADragThatStartsOnARowButtonScrollsInsteadOfClicking) {
    TestSource source;
    int clicks = 0;
    source.clicks = &clicks;
    eng::ListView* list = MakeList(source);
    list->ReloadData(0.0f);
    Down({540, 1100}, 0, true);
    Move({540, 1200});
    Up({540, 1200}, 0, true);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(list->scrollPosition(), 100.0f, 1e-3f);
    Click({540, 1100}, 0, true);  // a tap on a row is still a click
    EXPECT_EQ(clicks, 1);
}

TEST_F(ListViewTest, RowsAreClippedToTheList) {
    TestSource source;
    eng::ListView* list = MakeList(source);
    list->ReloadData(0.0f);
    list->SetScrollPosition(100.0f);  // rows 0 and 3 stick out: clipped
    Step();
    const eng::Rect listRect = list->GetComponent<eng::RectTransform>()->screenRect();
    int rows = 0;
    for (const auto& c : ui().drawList().commands) {
        if (c.path() != "Canvas/list/row") continue;
        ++rows;
        EXPECT_TRUE(c.clipped);
        EXPECT_EQ(c.clipRect, listRect);
    }
    EXPECT_EQ(rows, 4);
    // A point just below the list, over row 3's hidden part, hits nothing.
    EXPECT_EQ(ui().Raycast({540, listRect.y - 20}), nullptr);
}

TEST_F(ListViewTest, TheMouseWheelScrollsTheListUnderThePointerOnly) {
    TestSource source;
    eng::ListView* list = MakeList(source);
    list->ReloadData(0.0f);
    const float step = list->wheelStep;
    // A notch towards the user moves on down the list; one away comes back.
    engine().input().QueueWheel({540, 960}, -2.0f);
    Step();
    EXPECT_NEAR(list->scrollPosition(), 2.0f * step, 1e-3f);
    engine().input().QueueWheel({540, 960}, 1.0f);
    Step();
    EXPECT_NEAR(list->scrollPosition(), step, 1e-3f);
    // Past either end the scroll stops there.
    engine().input().QueueWheel({540, 960}, 40.0f);
    Step();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
    engine().input().QueueWheel({540, 960}, -40.0f);
    Step();
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->maxScroll());
    // Beside the list the wheel does nothing to it.
    engine().input().QueueWheel({100, 200}, 3.0f);
    Step();
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->maxScroll());
    EXPECT_EQ(ShownRows(*list), (std::vector<int>{7, 8, 9}));
}
