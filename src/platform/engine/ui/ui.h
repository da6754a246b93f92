// UI canvas: screen-space canvases of UI objects (GameObjects with a RectTransform),
// graphics (Image, Text, RichText), groups, buttons, event triggers, the recycling list
// view, immediate-mode GUI for OnGUI, and the UISystem that lays out, routes pointers and
// builds the UI draw list each frame. Depends on the engine core only.
#pragma once

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/gui.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/landscape_layout.h"
#include "platform/engine/ui/pointer_event_data.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_layout.h"
#include "platform/engine/ui/ui_draw_list.h"
#include "platform/engine/ui/ui_event.h"
#include "platform/list_view.h"
#include "platform/rich_text.h"
