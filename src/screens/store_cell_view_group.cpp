/*
 * Hands a row record's items to the item views by position and repaints those views on refresh.
 */
#include "screens/store_cell_view_group.h"

#include "screens/store_cell_view_element.h"

namespace tarvex {

void StoreCellViewGroup::Describe(eng::TypeBuilder<StoreCellViewGroup>& t) {
    t.Field("cellViews", &StoreCellViewGroup::cellViews);
}

void StoreCellViewGroup::SetData(const StoreScrollGroupData& data) {
    // Stops at the shorter of the two lists; a null item is passed on too, so that its view hides.
    for (size_t i = 0; i < cellViews.size() && i < data.cellDatas.size(); ++i)
        if (StoreCellViewElement* view = cellViews[i].Get()) view->SetData(data.cellDatas[i]);
}

void StoreCellViewGroup::RefreshRow() {
    for (const eng::Ref<StoreCellViewElement>& view : cellViews)
        if (view) view->RefreshData();
}

}  // namespace tarvex
