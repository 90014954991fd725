#include "store/json.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrelle {

namespace {

// An object's members as the vector they are kept in, in order.
using Members = Json::object_t::Container;

// Up to this many members a repeated name is found by walking them; beyond it, by an index.
constexpr std::size_t kWalkedMembers = 8;

// Builds the value as the library's own reader would, but puts each new member at the end of
// its object at once: the library's reader looks each name up among the members before it,
// which costs the square of an object's size. Also bounds the depth while reading, so that an
// outsized text is refused before it is built. Without `build` it only reads.
class Builder {
public:
    Builder(bool build, int maxDepth, bool wipeBuffer = false)
        : m_build(build)
        , m_wipeBuffer(wipeBuffer)
        , m_maxDepth(static_cast<std::size_t>(std::max(maxDepth, 0)))
    {
        m_open.reserve(m_maxDepth);
    }

    bool null() { return value(Json(nullptr)); }
    bool boolean(bool v) { return value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return value(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t &) { return value(Json(v)); }
    // Texts and names are copied: the reader's buffer keeps its room for the next one.
    bool string(Json::string_t &v)
    {
        const bool placed = value(m_build ? Json(v) : Json());
        wipe(v);
        return placed;
    }
    // Binary values exist only in binary formats, never in a JSON text.
    bool binary(Json::binary_t &) { return fail(); }

    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t &name)
    {
        if (!m_build)
            return true;
        // The member is made at once, as the library's reader does, and takes its value when
        // that has been read; a repeated name takes the later value in its place.
        Open &object = m_open.back();
        object.slot = find(object, name);
        if (object.slot == npos) {
            Members &members = object.value->get_ref<Json::object_t &>();
            members.emplace_back(name, Json());
            object.slot = members.size() - 1;
            if (!object.index.empty())
                object.index.emplace(name, object.slot);
        }
        wipe(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        return fail();
    }

    // Whether reading stopped at an array or object deeper than the bound, the text read until
    // then being JSON.
    bool stoppedTooDeep() const { return m_tooDeep; }

    Json result(bool parsed) &&
    {
        if (!parsed || m_failed)
            return Json(Json::value_t::discarded);
        return std::move(m_root);
    }

private:
    // An array or object being read; `value` is null while only reading.
    struct Open {
        Json *value = nullptr;
        std::size_t slot = 0;                               // the member of the next value
        std::unordered_map<std::string, std::size_t> index; // name to member, once walking is slow
    };
    static constexpr std::size_t npos = std::size_t(-1);

    // The reader's buffer, once its text was copied: the reader empties it before the next one.
    void wipe(Json::string_t &buffer) const
    {
        if (m_wipeBuffer && !buffer.empty())
            OPENSSL_cleanse(buffer.data(), buffer.size());
    }

    bool fail()
    {
        m_failed = true;
        return false;
    }

    static std::size_t find(Open &open, const std::string &name)
    {
        const Members &members = open.value->get_ref<const Json::object_t &>();
        if (members.size() <= kWalkedMembers) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == name)
                    return i;
            }
            return npos;
        }
        if (open.index.empty()) {
            for (std::size_t i = 0; i < members.size(); ++i)
                open.index.emplace(members[i].first, i);
        }
        const auto found = open.index.find(name);
        return found == open.index.end() ? npos : found->second;
    }

    // Places a value in the array or object being read (or makes it the whole text's value)
    // and gives where it now lives.
    Json *place(Json &&v)
    {
        if (m_open.empty()) {
            m_root = std::move(v);
            return &m_root;
        }
        Open &parent = m_open.back();
        if (parent.value->is_array()) {
            Json::array_t &elements = parent.value->get_ref<Json::array_t &>();
            elements.push_back(std::move(v));
            return &elements.back();
        }
        Members &members = parent.value->get_ref<Json::object_t &>();
        Json &member = members[parent.slot].second;
        member = std::move(v);
        return &member;
    }

    bool value(Json &&v)
    {
        if (m_build)
            place(std::move(v));
        return true;
    }

    bool open(Json::value_t kind)
    {
        if (m_open.size() == m_maxDepth) {
            m_tooDeep = true;
            return fail();
        }
        // The parent's members do not move while this one is open: nothing is added to them
        // until it closes.
        Json *where = m_build ? place(Json(kind)) : nullptr;
        m_open.emplace_back().value = where;
        return true;
    }

    bool close()
    {
        m_open.pop_back();
        return true;
    }

    bool m_build;
    bool m_wipeBuffer;
    std::size_t m_maxDepth;
    std::vector<Open> m_open;
    Json m_root;
    bool m_failed = false;
    bool m_tooDeep = false;
};

bool readInto(Builder &builder, QByteArrayView text)
{
    return Json::sax_parse(text.cbegin(), text.cend(), &builder, Json::input_format_t::json, true, false);
}

Json read(QByteArrayView text, bool build, int maxDepth, bool wipeBuffer = false)
{
    Builder builder(build, maxDepth, wipeBuffer);
    const bool parsed = readInto(builder, text);
    return std::move(builder).result(parsed);
}

} // namespace

Json parseJson(QByteArrayView text, int maxDepth)
{
    return read(text, true, maxDepth);
}

Json parseSecretJson(QByteArrayView text)
{
    return read(text, true, kMaxJsonDepth, true);
}

void wipeTexts(Json &value)
{
    if (value.is_string()) {
        std::string &text = value.get_ref<std::string &>();
        OPENSSL_cleanse(text.data(), text.size());
        return;
    }
    if (value.is_object()) {
        for (auto &member : value.items())
            wipeTexts(member.value());
    } else if (value.is_array()) {
        for (Json &element : value)
            wipeTexts(element);
    }
}

bool isJson(QByteArrayView text)
{
    return !read(text, false, kMaxJsonDepth).is_discarded();
}

bool nestedTooDeep(QByteArrayView text, int maxDepth)
{
    Builder builder(false, maxDepth);
    readInto(builder, text);
    return builder.stoppedTooDeep();
}

} // namespace ostrelle
