// One item view of the store's grid: the skin's picture and name on a card coloured by its
// state, the selection outline, the worn, lock and owned marks (one at a time). A tap on an item that is not
// selected is reported to the grid's controller.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "screens/store_scroll_element_data.h"

namespace tarvex {

class AnimatedButton;

class StoreCellViewElement : public eng::Component {
  public:
    eng::Ref<eng::GameObject> goContainer;  // the whole item; hidden when the slot is empty
    eng::Ref<AnimatedButton> btnItem;
    eng::Ref<eng::Image> imgBgItem;
    eng::Ref<eng::Image> imgItem;
    eng::Ref<eng::Image> imgOutLine;
    eng::Ref<eng::GameObject> goMarkUsed;
    eng::Ref<eng::GameObject> goMarkLocked;
    eng::Ref<eng::GameObject> goMarkOwned;  // optional: shown on an unlocked skin not worn
    eng::Ref<eng::Text> txtName;
    std::shared_ptr<StoreScrollElementData> data;  // the item shown, or none
    eng::Color colorLock = eng::Color::White();
    eng::Color colorUnlocked = eng::Color::White();
    eng::Color colorUsed = eng::Color::White();
    eng::Color colorOutLineNotSelect = eng::Color::White();
    eng::Color colorOutLineSelected = eng::Color::White();

    static void Describe(eng::TypeBuilder<StoreCellViewElement>& t);

    // Binds the tap handler.
    void Awake() override;
    void SetData(std::shared_ptr<StoreScrollElementData> item);
    // Shows `data` again (nothing when there is none).
    void RefreshData();
};

}  // namespace tarvex
