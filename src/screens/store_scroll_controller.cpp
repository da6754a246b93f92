/*
 * Turns the skin catalogue into rows of two records, feeds them to the recycling list and handles
 * taps. ReloadScrollData rebuilds `_data` and then tells the list to reload; the list draws from
 * it through NumberOfRows, RowSize and RowView. The item views hold the same records, so
 * OnSelectItem changes flags in place and asks for a redraw instead of rebuilding. Enabling
 * registers the source but builds no rows, so ReloadScrollData must run before there is anything
 * to show.
 */
#include "screens/store_scroll_controller.h"

#include "core/player.h"
#include "economy/key_game.h"
#include "economy/skin_manager.h"
#include "screens/store_cell_view_group.h"
#include "screens/ui_store_dialog.h"

namespace tarvex {

void StoreScrollController::Describe(eng::TypeBuilder<StoreScrollController>& t) {
    t.Field("uiStoreDialog", &StoreScrollController::uiStoreDialog)
        .Field("myScroller", &StoreScrollController::myScroller)
        .Field("cellViewGroupTemplate", &StoreScrollController::cellViewGroupTemplate);
}

void StoreScrollController::OnEnable() {
    if (myScroller) myScroller->SetDataSource(this);
}

void StoreScrollController::OnDisable() {
    // Only lets go of the list if it still points here; a source set since then stays.
    if (myScroller && myScroller->dataSource() == this) myScroller->SetDataSource(nullptr);
}

void StoreScrollController::ReloadScrollData() {
    _data = {};
    SkinManager* skins = SkinManager::Instance.Get();
    const std::vector<SkinData> none;
    const std::vector<SkinData>& catalogue = skins ? skins->listSkinData : none;
    const int c = static_cast<int>(catalogue.size());
    // Rounds up so that an odd last item gets its own row: 5 entries give (5 + 1) / 2 = 3 rows,
    // and none give 0.
    const int rows = (c + numberOfCellsPerGroup - 1) / numberOfCellsPerGroup;
    const std::string worn = eng::StoredSettings::GetString(KeyGame::USE_SKIN_ID_KEY, SkinManager::skinIDDefault);
    for (int r = 0; r < rows; ++r) {
        StoreScrollGroupData group;
        for (int k = 0; k < numberOfCellsPerGroup; ++k) {
            const int i = r * numberOfCellsPerGroup + k;
            // With 5 entries, row 2 stops at i = 5, and its right slot stays null.
            if (i >= c) break;
            const SkinData& entry = catalogue[static_cast<size_t>(i)];
            const bool selected = entry.id == worn;
            group.cellDatas[static_cast<size_t>(k)] =
                std::make_shared<StoreScrollElementData>(r, k, entry, SkinManager::IsUnlocked(entry.id), selected,
                                                         selected, eng::Ref<StoreScrollController>(this));
        }
        _data.push_back(std::move(group));
    }
    // Last, since the list reads its rows from `_data`.
    if (myScroller) myScroller->ReloadData(0.0f);
}

void StoreScrollController::OnSelectItem(const StoreScrollElementData& item) {
    // Copied first: `item` is one of the records this pass changes.
    const int row = item.groupIndex, slot = item.itemIndexInGroup;
    const bool unlocked = item.isUnlocked;
    const std::string id = item.itemData.id;
    for (size_t r = 0; r < _data.size(); ++r)
        for (size_t k = 0; k < _data[r].cellDatas.size(); ++k) {
            StoreScrollElementData* d = _data[r].cellDatas[k].get();
            if (!d) continue;
            d->isSelected = static_cast<int>(r) == row && static_cast<int>(k) == slot;
            // A locked item takes the outline only; the worn mark stays where it was.
            if (unlocked) d->isCurrentUse = d->isSelected;
        }
    if (unlocked && SkinManager::Instance) SkinManager::Instance->ChangeSkin(id, true);
    UpdatePreview(id);
    RefreshActiveCellView();
}

void StoreScrollController::UpdatePreview(const std::string& skinId) {
    Player* player = uiStoreDialog ? uiStoreDialog->player.Get() : nullptr;
    if (!player) return;
    if (skinId.empty() || !SkinManager::Instance) {
        player->ReloadPlayerSkin();
        return;
    }
    SkinManager::Instance->ApplyCharacterSkin(player->transform(), SkinManager::Instance->GetPlayerSkin(skinId));
}

void StoreScrollController::RefreshActiveCellView() {
    if (myScroller) myScroller->RefreshVisibleRows();
}

int StoreScrollController::NumberOfRows(eng::ListView&) { return static_cast<int>(_data.size()); }

float StoreScrollController::RowSize(eng::ListView&, int) { return rowSize; }

eng::ListViewRow* StoreScrollController::RowView(eng::ListView& list, int row, eng::ListViewRow* recycled) {
    auto* view = dynamic_cast<StoreCellViewGroup*>(recycled);
    // Reached when the list offers no row to reuse, or one of another type. A missing template, or
    // one without a StoreCellViewGroup, ends in a null row.
    if (!view && cellViewGroupTemplate) view = dynamic_cast<StoreCellViewGroup*>(list.CreateRow(cellViewGroupTemplate));
    if (!view) return nullptr;
    view->SetData(_data.at(static_cast<size_t>(row)));
    return view;
}

}  // namespace tarvex
