// One row view of the store's grid (the list view's row): two item views, left and right.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/list_view.h"
#include "screens/store_scroll_group_data.h"

namespace tarvex {

class StoreCellViewElement;

class StoreCellViewGroup : public eng::ListViewRow {
  public:
    std::vector<eng::Ref<StoreCellViewElement>> cellViews;  // left, right

    static void Describe(eng::TypeBuilder<StoreCellViewGroup>& t);

    // The row's two items to the two views.
    void SetData(const StoreScrollGroupData& data);
    // Called by the list view's refresh of the visible rows: both views show their items again.
    void RefreshRow() override;
};

}  // namespace tarvex
