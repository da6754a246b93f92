/*
 * Reads parsed JSON through untyped node pointers, which keeps the JSON library out of the public
 * header. A document owns the tree on the heap, and each value taken from it is a bare pointer
 * into that tree. Every reader tests the pointer and the kind first, so lookups can be chained
 * through missing keys without a check at each step.
 */
#include "platform/engine/content_value.h"

#include <limits>

#include "platform/engine/content_json.h"

namespace eng {

namespace {
const nlohmann::json& J(const void* node) { return *static_cast<const nlohmann::json*>(node); }
// AsString returns a reference, so its fallback must be a string that outlives the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}
}  // namespace

// A key written as null is present and null; a missing key is neither.
bool ContentValue::IsNull() const { return node_ && J(node_).is_null(); }
bool ContentValue::IsBool() const { return node_ && J(node_).is_boolean(); }
bool ContentValue::IsNumber() const { return node_ && J(node_).is_number(); }
bool ContentValue::IsInteger() const { return node_ && J(node_).is_number_integer(); }
bool ContentValue::IsUnsigned() const { return node_ && J(node_).is_number_unsigned(); }
bool ContentValue::IsString() const { return node_ && J(node_).is_string(); }
bool ContentValue::IsArray() const { return node_ && J(node_).is_array(); }
bool ContentValue::IsObject() const { return node_ && J(node_).is_object(); }

bool ContentValue::AsBool() const { return IsBool() && J(node_).get<bool>(); }

double ContentValue::AsDouble() const { return IsNumber() ? J(node_).get<double>() : 0.0; }

int64_t ContentValue::AsInt64() const {
    if (!IsNumber()) return 0;
    const nlohmann::json& j = J(node_);
    // Must come before the signed test, which is also true for unsigned numbers: 2^63 would pass
    // there and turn negative.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                              : static_cast<int64_t>(u);
    }
    if (j.is_number_integer()) return j.get<int64_t>();
    const double d = j.get<double>();
    // The limits are tested before the cast, which is undefined outside the range. Written with a
    // negation so that NaN also ends here. In between, the cast drops the fraction: -2.9 gives -2.
    if (!(d > static_cast<double>(std::numeric_limits<int64_t>::min()))) return std::numeric_limits<int64_t>::min();
    if (!(d < static_cast<double>(std::numeric_limits<int64_t>::max()))) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(d);
}

// Does not convert other numbers: 5.0 and -5 both read as 0.
uint64_t ContentValue::AsUInt64() const { return IsUnsigned() ? J(node_).get<uint64_t>() : 0; }

const std::string& ContentValue::AsString() const {
    return IsString() ? J(node_).get_ref<const std::string&>() : EmptyText();
}

size_t ContentValue::Size() const {
    if (!node_) return 0;
    const nlohmann::json& j = J(node_);
    return j.is_array() || j.is_object() ? j.size() : 0;
}

// The bounds test is needed because the library's const operator[] does not check the index.
ContentValue ContentValue::operator[](size_t i) const {
    if (!IsArray() || i >= J(node_).size()) return {};
    return ContentValue(&J(node_)[i]);
}

ContentValue ContentValue::Find(std::string_view key) const {
    if (!IsObject()) return {};
    const nlohmann::json& j = J(node_);
    auto it = j.find(key);
    return it == j.end() ? ContentValue() : ContentValue(&*it);
}

void ContentValue::ForEachMember(const std::function<void(const std::string&, ContentValue)>& fn) const {
    if (!IsObject()) return;
    // Members come in key order, not file order, because nlohmann::json keeps objects sorted.
    for (auto it = J(node_).begin(); it != J(node_).end(); ++it) fn(it.key(), ContentValue(&it.value()));
}

std::string ContentValue::Shown(size_t maxLength) const {
    if (!node_) return "nothing";
    // Invalid UTF-8 is replaced, since the default handler would throw while a message is being
    // built.
    std::string s = J(node_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // At 40, a longer text keeps 37 characters plus the dots; at 3 or less only the dots remain.
    return s.size() > maxLength ? s.substr(0, maxLength > 3 ? maxLength - 3 : 0) + "..." : s;
}

// Held by shared_ptr, so copies of a document share one tree and values stay valid until the last
// copy goes.
struct ContentDocument::Data {
    nlohmann::json root;
};

ContentDocument ContentDocument::Parse(std::string_view text, const std::string& file) {
    auto data = std::make_shared<Data>();
    data->root = ParseContentJson(std::string(text), file);
    ContentDocument doc;
    doc.data_ = std::move(data);
    return doc;
}

ContentDocument ContentDocument::Load(const std::string& path) {
    auto data = std::make_shared<Data>();
    data->root = ReadContentJsonFile(path);
    ContentDocument doc;
    doc.data_ = std::move(data);
    return doc;
}

ContentValue ContentDocument::Root() const { return data_ ? ContentValue(&data_->root) : ContentValue(); }

// NaN and infinity come out as null.
std::string ContentNumberText(double value) { return nlohmann::json(value).dump(); }

}  // namespace eng
