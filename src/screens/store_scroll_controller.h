// The store's grid: the data source of the recycling list view. It builds one row record
// per two catalogue entries from the stored state, fills the row views the list asks for,
// and turns a tap on an item into a selection, a worn skin (unlocked items) and a look on
// the runner (every item).
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/list_view.h"
#include "screens/store_scroll_group_data.h"

namespace tarvex {

class UIStoreDialog;

class StoreScrollController : public eng::Component, public eng::ListViewDataSource {
  public:
    static constexpr int numberOfCellsPerGroup = 2;  // items per row
    static constexpr float rowSize = 200.0f;         // canvas units, the height of every row

    eng::Ref<UIStoreDialog> uiStoreDialog;  // gives the runner
    eng::Ref<eng::ListView> myScroller;
    eng::Template cellViewGroupTemplate;  // the row view (a StoreCellViewGroup at its root)
    std::vector<StoreScrollGroupData> _data;

    static void Describe(eng::TypeBuilder<StoreScrollController>& t);

    // Registers as the list view's data source (and stops being it when disabled).
    void OnEnable() override;
    void OnDisable() override;

    // Rows from the catalogue and the stored worn skin, then the list from the start.
    void ReloadScrollData();
    // A tap on an item: the selection moves there; an unlocked item is also worn at once.
    // The runner shows the tapped skin either way.
    void OnSelectItem(const StoreScrollElementData& item);
    // The runner in that skin; with no id, in the worn one.
    void UpdatePreview(const std::string& skinId);
    void RefreshActiveCellView();

    int NumberOfRows(eng::ListView& list) override;
    float RowSize(eng::ListView& list, int row) override;
    eng::ListViewRow* RowView(eng::ListView& list, int row, eng::ListViewRow* recycled) override;
};

}  // namespace tarvex
