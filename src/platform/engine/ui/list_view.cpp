/*
 * Shows a scrolling list while holding row objects only for the rows that overlap the viewport.
 * ReloadData asks the source for the row count and sizes and turns them into running offsets;
 * sizes are not asked for again until the next reload. Scrolling, dragging, the wheel and a
 * changed viewport height all end in UpdateVisible, which moves rows that left the view to a pool,
 * asks the source for the missing ones and places every shown row.
 */
#include "platform/list_view.h"

#include <algorithm>

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_transform.h"

namespace eng {

void ListView::Awake() {
    // The list's rectangle is the viewport: rows outside it are not drawn or hit.
    if (!GetComponent<RectMask>()) gameObject()->AddComponent<RectMask>();
}

float ListView::viewportHeight() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? std::max(0.0f, rt->rect().height) : 0.0f;
}

// Content shorter than the viewport gives 0, so such a list cannot scroll.
float ListView::maxScroll() const { return std::max(0.0f, contentHeight() - viewportHeight()); }

float ListView::normalizedPosition() const {
    const float m = maxScroll();
    return m > 0.0f ? scroll_ / m : 0.0f;
}

void ListView::SetScrollPosition(float offset) {
    scroll_ = std::clamp(offset, 0.0f, maxScroll());
    UpdateVisible();
}

void ListView::ReloadData(float normalizedPosition) {
    // The shown rows carry indices into the old data, so all go back to the pool and UpdateVisible
    // asks the source for each visible row afresh.
    for (Shown& s : shown_)
        if (ListViewRow* v = s.view.Get()) Recycle(v);
    shown_.clear();
    sizes_.clear();
    // Holds one entry more than there are rows, the last being the total height: heights 40, 60
    // and 50 give 0, 40, 100, 150.
    offsets_.assign(1, 0.0f);
    const int n = source_ ? std::max(0, source_->NumberOfRows(*this)) : 0;
    for (int i = 0; i < n; ++i) {
        const float h = std::max(0.0f, source_->RowSize(*this, i));
        sizes_.push_back(h);
        offsets_.push_back(offsets_.back() + h);
    }
    scroll_ = std::clamp(normalizedPosition, 0.0f, 1.0f) * maxScroll();
    UpdateVisible();
}

void ListView::RefreshVisibleRows() {
    for (ListViewRow* v : VisibleRows()) v->RefreshRow();
}

std::vector<ListViewRow*> ListView::VisibleRows() const {
    std::vector<ListViewRow*> out;
    for (const Shown& s : shown_)
        if (ListViewRow* v = s.view.Get()) out.push_back(v);
    return out;
}

ListViewRow* ListView::RowViewFor(int row) const {
    for (const Shown& s : shown_)
        if (s.row == row) return s.view.Get();
    return nullptr;
}

ListViewRow* ListView::CreateRow(const Template& rowTemplate) {
    GameObject* go = Instantiate(rowTemplate, transform());
    if (!go) return nullptr;
    ListViewRow* row = go->GetComponent<ListViewRow>();
    if (!row) {
        Debug::LogError("UI: list view '" + gameObject()->Path() + "': the row template '" + rowTemplate.name() +
                        "' has no row component at its root");
        Destroy(go);
    }
    return row;
}

// Hides the row and keeps it for reuse. The caller must take it out of shown_ itself.
void ListView::Recycle(ListViewRow* view) {
    view->rowIndex_ = -1;
    view->gameObject()->SetActive(false);
    pool_.push_back(view);
}

void ListView::Place(ListViewRow& view, int row) {
    GameObject* go = view.gameObject();
    if (go->transform()->parent() != transform()) go->transform()->SetParent(transform(), false);
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    const auto i = static_cast<size_t>(row);
    // Anchored to the viewport's top edge over its full width. With scroll 150, a row at offset
    // 200 gets y = -50, so its top lies 50 units below the viewport's top.
    rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({0.0f, sizes_[i]});
    rt->SetAnchoredPosition({0.0f, scroll_ - offsets_[i]});
    view.rowIndex_ = row;
    // Activated last, when the row already has its index and place.
    if (!go->activeSelf()) go->SetActive(true);
}

void ListView::UpdateVisible() {
    lastViewport_ = viewportHeight();
    // Rows destroyed elsewhere are dropped first, because the code below uses the remaining views
    // without a null check.
    std::erase_if(shown_, [](const Shown& s) { return !s.view; });
    std::erase_if(pool_, [](const Ref<ListViewRow>& v) { return !v; });
    const int n = rowCount();
    scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
    // Rows that overlap [scroll, scroll + viewport).
    int first = 0, last = -1;
    if (n > 0 && lastViewport_ > 0.0f) {
        const float top = scroll_, bottom = scroll_ + lastViewport_;
        // With offsets 0, 100, 200, 300, scroll 150 and viewport 100, the first row end above 150
        // is entry 2, so first is 1; no row start reaches 250, so last is 2. A row that only
        // touches a viewport edge is left out. If every row has zero height, first comes out as n,
        // hence the clamp.
        first = static_cast<int>(std::upper_bound(offsets_.begin() + 1, offsets_.end(), top) - offsets_.begin()) - 1;
        last = static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.end() - 1, bottom) - offsets_.begin()) - 1;
        first = std::clamp(first, 0, n - 1);
        last = std::clamp(last, -1, n - 1);
    }
    // Rows that left the view go back to the pool first, so the new ones can reuse them.
    std::vector<Shown> kept;
    for (Shown& s : shown_) {
        if (s.row >= first && s.row <= last)
            kept.push_back(s);
        else
            Recycle(s.view.Get());
    }
    shown_ = std::move(kept);
    for (int row = first; row <= last && source_; ++row) {
        if (std::any_of(shown_.begin(), shown_.end(), [row](const Shown& s) { return s.row == row; })) continue;
        ListViewRow* recycled = pool_.empty() ? nullptr : pool_.back().Get();
        // The offered row stays in the pool until the source actually returns it, so a source may
        // ignore it and supply another. A null answer leaves a gap, and the row is asked for again
        // at the next update.
        ListViewRow* view = source_->RowView(*this, row, recycled);
        if (!view) continue;
        std::erase_if(pool_, [view](const Ref<ListViewRow>& v) { return v.Get() == view; });
        shown_.push_back({row, view});
    }
    std::sort(shown_.begin(), shown_.end(), [](const Shown& a, const Shown& b) { return a.row < b.row; });
    // Kept rows are placed again too, since their positions depend on the scroll offset.
    for (Shown& s : shown_) Place(*s.view.Get(), s.row);
}

void ListView::LateUpdate() {
    if (viewportHeight() != lastViewport_) UpdateVisible();
}

void ListView::OnBeginDrag(const PointerEventData&) {}

void ListView::OnDrag(const PointerEventData& e) {
    // Screen pixels to the list's own units (canvas scale and node scale).
    const float k = glm::length(glm::vec3(transform()->localToWorldMatrix()[1]));
    if (k <= 0.0f) return;
    SetScrollPosition(scroll_ + e.delta.y / k);
}

void ListView::OnScroll(const PointerEventData& e) { SetScrollPosition(scroll_ - e.scrollDelta.y * wheelStep); }

}  // namespace eng
