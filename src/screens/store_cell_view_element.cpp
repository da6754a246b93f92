/*
 * Shows one shared store record on a card and passes taps on it to the grid's controller. SetData
 * swaps the record and RefreshData paints from it, so after the controller changes a record in
 * place, another RefreshData is enough to show the new state. The tap handler bound in Awake reads
 * whichever record the view holds at the time of the tap.
 */
#include "screens/store_cell_view_element.h"

#include "screens/store_scroll_controller.h"
#include "screens/widgets/animated_button.h"

namespace tarvex {

// The record in `data` is left out: it is given at run time through SetData.
void StoreCellViewElement::Describe(eng::TypeBuilder<StoreCellViewElement>& t) {
    t.Field("goContainer", &StoreCellViewElement::goContainer)
        .Field("btnItem", &StoreCellViewElement::btnItem)
        .Field("imgBgItem", &StoreCellViewElement::imgBgItem)
        .Field("imgItem", &StoreCellViewElement::imgItem)
        .Field("imgOutLine", &StoreCellViewElement::imgOutLine)
        .Field("goMarkUsed", &StoreCellViewElement::goMarkUsed)
        .Field("goMarkLocked", &StoreCellViewElement::goMarkLocked)
        .Field("goMarkOwned", &StoreCellViewElement::goMarkOwned)
        .Field("txtName", &StoreCellViewElement::txtName)
        .Field("colorLock", &StoreCellViewElement::colorLock)
        .Field("colorUnlocked", &StoreCellViewElement::colorUnlocked)
        .Field("colorUsed", &StoreCellViewElement::colorUsed)
        .Field("colorOutLineNotSelect", &StoreCellViewElement::colorOutLineNotSelect)
        .Field("colorOutLineSelected", &StoreCellViewElement::colorOutLineSelected);
}

void StoreCellViewElement::Awake() {
    eng::Ref<StoreCellViewElement> self(this);
    if (btnItem)
        btnItem->onClick().AddListener([self] {
            // An empty slot or an already selected item ignores the tap, so the same choice is not
            // applied twice in a row.
            if (!self || !self->data || self->data->isSelected) return;
            // The record, not the view: the view may show another item by the time this runs.
            const std::shared_ptr<StoreScrollElementData> item = self->data;
            if (StoreScrollController* controller = item->storeScrollController.Get()) controller->OnSelectItem(*item);
        });
}

void StoreCellViewElement::SetData(std::shared_ptr<StoreScrollElementData> item) {
    data = std::move(item);
    // A null record hides the whole item; RefreshData then returns early and leaves the old
    // picture and name on the hidden card.
    if (goContainer) goContainer->SetActive(data != nullptr);
    RefreshData();
}

void StoreCellViewElement::RefreshData() {
    if (!data) return;
    if (imgItem) imgItem->SetSprite(data->itemData.imagePreview);
    if (txtName) txtName->SetText(data->itemData.name);
    // Worn is tested before unlocked, since a worn skin is normally unlocked too and would
    // otherwise get the plain unlocked colour. An unlocked skin that is not worn gets
    // colorUnlocked and, below, only the owned mark.
    if (imgBgItem) imgBgItem->SetColor(data->isCurrentUse ? colorUsed : data->isUnlocked ? colorUnlocked : colorLock);
    if (imgOutLine) imgOutLine->SetColor(data->isSelected ? colorOutLineSelected : colorOutLineNotSelect);
    if (goMarkUsed) goMarkUsed->SetActive(data->isCurrentUse);
    if (goMarkLocked) goMarkLocked->SetActive(!data->isUnlocked);
    if (goMarkOwned) goMarkOwned->SetActive(data->isUnlocked && !data->isCurrentUse);
}

}  // namespace tarvex
