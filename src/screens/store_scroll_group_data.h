// One row of the store's grid: its two items, left and right. The right one stays empty in
// the last row of an odd catalogue.
#pragma once

#include <array>
#include <memory>

#include "screens/store_scroll_element_data.h"

namespace tarvex {

struct StoreScrollGroupData {
    std::array<std::shared_ptr<StoreScrollElementData>, 2> cellDatas;  // empty slots are null
};

}  // namespace tarvex
