// ContentValue: a read-only view of one value of a parsed content file (scene, template,
// level record ...), so that content readers need no JSON library of their own.
// ContentDocument owns a parsed file; its values live as long as the document.
//
//   ContentDocument doc = ContentDocument::Load(path);   // ContentError naming the file
//   ContentValue list = doc.Root().Find("listObjectData");
//   for (size_t i = 0; i < list.Size(); ++i) Read(list[i]);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

// A content file that cannot be used as written. The message names file, object and field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ContentValue {
public:
    ContentValue() = default;  // absent (a missing key, or past the end of a list)
    explicit ContentValue(const void* node) : node_(node) {}

    bool IsPresent() const { return node_ != nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;  // a number written without fraction or exponent
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // The value as each kind; a value of another kind reads as false, 0 or "".
    bool AsBool() const;
    double AsDouble() const;
    int64_t AsInt64() const;  // integers beyond int64 read as its limits
    const std::string& AsString() const;

    size_t Size() const;  // elements of a list, members of an object, 0 otherwise
    ContentValue operator[](size_t i) const;
    ContentValue Find(std::string_view key) const;  // absent when missing or not an object
    void ForEachMember(const std::function<void(const std::string& key, ContentValue value)>& fn) const;

    // The value as compact JSON text, cut to about maxLength characters, for messages.
    std::string Shown(size_t maxLength = 40) const;

    const void* node() const { return node_; }

private:
    const void* node_ = nullptr;
};

class ContentDocument {
public:
    // Parses text; `file` names it in the ContentError raised for malformed text.
    static ContentDocument Parse(std::string_view text, const std::string& file);
    // Reads and parses a file; a missing or unreadable file is a ContentError naming it.
    static ContentDocument Load(const std::string& path);

    ContentValue Root() const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

// A number as content files write it: the shortest text that reads back as the same
// double ("0.1", "1.0", "1e-05").
std::string ContentNumberText(double value);

}  // namespace eng
