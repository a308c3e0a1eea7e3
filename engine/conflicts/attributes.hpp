// Labelled values: which attribute a label names, and how a value of each kind is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessary {

// How an attribute's values are read and how a difference between them is priced.
enum class AttributeKind { Elevation, Distance, Id, Area, Text };

struct AttributeDescriptor {
    std::string key;   // readings with equal keys are comparable
    std::string label; // shown to the user
    AttributeKind kind = AttributeKind::Text;
};

struct ParsedValue {
    std::string key;     // normalised, for comparison
    std::string display; // as written, white space collapsed
};

// The attribute a label names (after normalising the label), or none.
std::optional<AttributeDescriptor> recognizeAttribute(std::string_view label);

// The first value of this kind in the text, or none.
std::optional<ParsedValue> parseValue(AttributeKind kind, std::string_view text);

} // namespace tessary
