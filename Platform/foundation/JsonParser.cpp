#include "Platform/foundation/JsonParser.h"

#include "Platform/foundation/JsonParsingError.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Builds the tree as the parser reports it. The parser's own builder looks up
// every member name among the members before it, which makes a wide object
// cost the square of its width; here each open object indexes its names.
class TreeBuilder final : public nlohmann::json_sax<OrderedJson> {
public:
    TreeBuilder(std::size_t maximumValueCount, int nestingBound) : valuesLeft(maximumValueCount), depthBound(nestingBound) {}

    OrderedJson root;
    std::optional<JsonParsingError::Reason> failure;

    bool null() override { return place(nullptr); }
    bool boolean(bool value) override { return place(value); }
    bool number_integer(number_integer_t value) override { return place(value); }
    bool number_unsigned(number_unsigned_t value) override { return place(value); }
    bool number_float(number_float_t value, const string_t&) override { return place(value); }
    bool string(string_t& value) override { return place(std::move(value)); }
    bool binary(binary_t& value) override { return place(OrderedJson::binary(std::move(value))); }
    bool start_object(std::size_t) override { return open(OrderedJson::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(OrderedJson::array()); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        OpenContainer& object = containers.back();
        auto& members = static_cast<OrderedJson::object_t::Container&>(object.value->get_ref<OrderedJson::object_t&>());
        const auto [indexed, isNew] = object.memberIndexes.try_emplace(name, members.size());
        if (isNew)
            members.emplace_back(std::move(name), nullptr);
        member = &members[indexed->second].second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        failure = JsonParsingError::Reason::notJson;
        return false;
    }

private:
    struct OpenContainer {
        OrderedJson* value;
        // By name, the position of each member of an object so far.
        std::unordered_map<std::string, std::size_t> memberIndexes;
    };

    // Where the value being read goes: the root, the next element of the open
    // array, or the member whose name was just read.
    OrderedJson* nextSlot()
    {
        if (containers.empty())
            return &root;
        OrderedJson& container = *containers.back().value;
        if (container.is_array())
            return &container.emplace_back();
        return member;
    }

    bool counted()
    {
        if (valuesLeft == 0) {
            failure = JsonParsingError::Reason::tooManyValues;
            return false;
        }
        --valuesLeft;
        return true;
    }

    bool place(OrderedJson value)
    {
        if (!counted())
            return false;
        *nextSlot() = std::move(value);
        return true;
    }

    bool open(OrderedJson container)
    {
        if (containers.size() >= static_cast<std::size_t>(depthBound)) {
            failure = JsonParsingError::Reason::nestedTooDeeply;
            return false;
        }
        if (!counted())
            return false;
        OrderedJson* slot = nextSlot();
        *slot = std::move(container);
        containers.push_back({slot, {}});
        return true;
    }

    bool close()
    {
        containers.pop_back();
        return true;
    }

    // Pointers stay good: only the innermost open container grows, and no
    // pointer into it is kept but the member being read.
    std::vector<OpenContainer> containers;
    OrderedJson* member = nullptr;
    std::size_t valuesLeft;
    int depthBound;
};

} // namespace

OrderedJson JsonParser::parse(std::string_view text, std::size_t maximumValueCount, int depthBound)
{
    // The library's reader takes a NUL byte for the end of the text, and JSON
    // holds none anywhere (a string spells it "\u0000").
    if (text.find('\0') != std::string_view::npos)
        throw JsonParsingError(JsonParsingError::Reason::notJson, depthBound);
    TreeBuilder builder(maximumValueCount, depthBound);
    if (!OrderedJson::sax_parse(text.begin(), text.end(), &builder) || builder.failure)
        throw JsonParsingError(builder.failure.value_or(JsonParsingError::Reason::notJson), depthBound);
    return std::move(builder.root);
}

} // namespace platform
