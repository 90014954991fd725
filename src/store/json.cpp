#include "store/json.h"

#include <algorithm>
#include <vector>

namespace ostrelle {

namespace {

// Builds the value of a JSON text from the parser's events. The library's own builder copies
// every key and text it is given, and an object of the ordered kind copies all its keys again
// each time its list of members grows; an export document of thousands of records spends more
// on that than on reading the text. Here an object's members are gathered first, with their
// keys moved, and the object is made once, at its full size.
class ValueBuilder : public nlohmann::json_sax<Json> {
public:
    Json result;

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool value) override { return put(Json(value)); }
    bool number_integer(number_integer_t value) override { return put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(Json(value)); }
    bool number_float(number_float_t value, const string_t &) override { return put(Json(value)); }
    bool string(string_t &value) override { return put(Json(std::move(value))); }
    bool binary(binary_t &value) override { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override
    {
        open(true);
        return true;
    }

    bool key(string_t &key) override
    {
        Frame &frame = m_frames[m_depth - 1];
        const auto begin = frame.members.begin();
        const auto end = begin + static_cast<std::ptrdiff_t>(frame.used);
        const auto found = std::find_if(begin, end, [&key](const auto &member) { return member.first == key; });
        if (found != end) {
            frame.current = static_cast<std::size_t>(found - begin);
            return true;
        }
        // The slots of earlier objects at this depth are reused, with their buffers.
        if (frame.used == frame.members.size())
            frame.members.emplace_back();
        frame.members[frame.used].first = std::move(key);
        frame.current = frame.used++;
        return true;
    }

    bool end_object() override
    {
        Frame &frame = m_frames[--m_depth];
        Json object(Json::value_t::object);
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(frame.used);
        for (std::size_t at = 0; at < frame.used; ++at)
            members.emplace_back(std::move(frame.members[at].first), std::move(frame.members[at].second));
        return put(std::move(object));
    }

    bool start_array(std::size_t) override
    {
        open(false);
        return true;
    }

    bool end_array() override
    {
        Frame &frame = m_frames[--m_depth];
        Json array(Json::value_t::array);
        array.get_ref<Json::array_t &>() = std::move(frame.elements);
        frame.elements = {};
        return put(std::move(array));
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

private:
    struct Frame {
        bool isObject = false;
        std::vector<std::pair<std::string, Json>> members; // the first `used` belong to the open object
        std::size_t used = 0;
        std::size_t current = 0;                           // the member whose value comes next
        Json::array_t elements;
    };

    void open(bool isObject)
    {
        if (m_depth == m_frames.size())
            m_frames.emplace_back();
        Frame &frame = m_frames[m_depth++];
        frame.isObject = isObject;
        frame.used = 0;
    }

    bool put(Json &&value)
    {
        if (m_depth == 0) {
            result = std::move(value);
            return true;
        }
        Frame &frame = m_frames[m_depth - 1];
        if (frame.isObject)
            frame.members[frame.current].second = std::move(value);
        else
            frame.elements.push_back(std::move(value));
        return true;
    }

    std::vector<Frame> m_frames;
    std::size_t m_depth = 0;
};

} // namespace

Json parseJson(const QByteArray &text)
{
    if (nestsDeeperThan(text, kMaxJsonDepth))
        return Json(Json::value_t::discarded);
    ValueBuilder builder;
    if (!Json::sax_parse(text.constBegin(), text.constEnd(), &builder))
        return Json(Json::value_t::discarded);
    return std::move(builder.result);
}

} // namespace ostrelle
