// One item of the store's grid: a catalogue entry, where it sits and how it is shown. The
// controller's row list and the item views share these records, so a tap that moves the
// selection shows in every view that holds one.
#pragma once

#include <string>
#include <utility>

#include "economy/skin_data.h"
#include "platform/engine.h"

namespace tarvex {

class StoreScrollController;

struct StoreScrollElementData {
    int groupIndex = 0;        // row index
    int itemIndexInGroup = 0;  // 0 = left, 1 = right
    SkinData itemData;
    bool isUnlocked = false;                                // the skin may be worn
    bool isSelected = false;                                // the item has the selection outline
    bool isCurrentUse = false;                              // the skin is the one worn
    eng::Ref<StoreScrollController> storeScrollController;  // where a tap is reported

    StoreScrollElementData() = default;
    StoreScrollElementData(int groupIndexValue, int itemIndexInGroupValue, SkinData itemDataValue, bool isUnlockedValue,
                           bool isSelectedValue, bool isCurrentUseValue, eng::Ref<StoreScrollController> controller)
        : groupIndex(groupIndexValue),
          itemIndexInGroup(itemIndexInGroupValue),
          itemData(std::move(itemDataValue)),
          isUnlocked(isUnlockedValue),
          isSelected(isSelectedValue),
          isCurrentUse(isCurrentUseValue),
          storeScrollController(controller) {}
};

}  // namespace tarvex
