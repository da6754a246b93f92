// Recycling list view: a vertical list of rows asked from a data source. Only the rows in
// view exist as objects; a row that scrolls out is deactivated and handed back to the data
// source as the view to reuse for the next row that scrolls in. The player scrolls by
// dragging vertically (mouse or touch) or with the mouse wheel. The list's own rectangle is the viewport and clips
// the rows; rows are placed top to bottom, each as wide as the list.
//
//   class Source : public eng::ListViewDataSource {
//       int NumberOfRows(eng::ListView&) override { return n; }
//       float RowSize(eng::ListView&, int) override { return 200.0f; }
//       eng::ListViewRow* RowView(eng::ListView& list, int row, eng::ListViewRow* recycled) override {
//           auto* view = recycled ? recycled : list.CreateRow(rowTemplate);
//           ...fill view for row...
//           return view;
//       }
//   };
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/pointer_event_data.h"

namespace eng {

class ListView;

// Base of a row view's component (on the root object of the row).
class ListViewRow : public Component {
  public:
    int rowIndex() const { return rowIndex_; }
    // Called by ListView::RefreshVisibleRows: show the row's data again.
    virtual void RefreshRow() {}

  private:
    friend class ListView;
    int rowIndex_ = -1;
};

class ListViewDataSource {
  public:
    virtual ~ListViewDataSource() = default;
    virtual int NumberOfRows(ListView& list) = 0;
    // Height of a row in canvas units.
    virtual float RowSize(ListView& list, int row) = 0;
    // The view for a row: `recycled` is a row view that scrolled out (or null); return it
    // filled for `row`, or another view. The list places, parents and shows what is returned.
    virtual ListViewRow* RowView(ListView& list, int row, ListViewRow* recycled) = 0;
};

class ListView : public Component, public DragHandler, public ScrollHandler {
  public:
    float wheelStep = 120.0f;  // canvas units scrolled per wheel notch

    void SetDataSource(ListViewDataSource* s) { source_ = s; }
    ListViewDataSource* dataSource() const { return source_; }

    // Asks the data source again for everything and shows the rows at a scroll position
    // from 0 (the first row at the top) to 1 (the last row at the bottom).
    void ReloadData(float normalizedPosition = 0.0f);
    // Calls RefreshRow on every row in view.
    void RefreshVisibleRows();

    // Scroll offset in canvas units from the top (0 .. maxScroll()).
    float scrollPosition() const { return scroll_; }
    void SetScrollPosition(float offset);
    float normalizedPosition() const;
    float maxScroll() const;
    float contentHeight() const { return offsets_.empty() ? 0.0f : offsets_.back(); }
    float viewportHeight() const;
    int rowCount() const { return static_cast<int>(sizes_.size()); }

    // The views in view, in row order, and the one for a row (null when not in view).
    std::vector<ListViewRow*> VisibleRows() const;
    ListViewRow* RowViewFor(int row) const;
    // A new row view from a template (its root needs a ListViewRow component), parented to the list.
    ListViewRow* CreateRow(const Template& rowTemplate);
    // Views waiting to be reused.
    int recycledCount() const { return static_cast<int>(pool_.size()); }

    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    // A notch away from the user scrolls towards the first row.
    void OnScroll(const PointerEventData& e) override;

    static void Describe(TypeBuilder<ListView>& t);

  private:
    struct Shown {
        int row = -1;
        Ref<ListViewRow> view;
    };
    void UpdateVisible();
    void Place(ListViewRow& view, int row);
    void Recycle(ListViewRow* view);

    ListViewDataSource* source_ = nullptr;
    std::vector<float> sizes_;    // row heights, canvas units
    std::vector<float> offsets_;  // canvas units: [i] = top of row i; [n] = content height
    std::vector<Shown> shown_;
    std::vector<Ref<ListViewRow>> pool_;
    float scroll_ = 0.0f;         // canvas units from the top
    float lastViewport_ = -1.0f;  // canvas units: the viewport height last laid out; -1 = never
};

}  // namespace eng
