#include "data/Engine.h"

#include "data/DataError.h"

#include <algorithm>

namespace zv {
namespace {

std::vector<std::unique_ptr<Engine>>& engines()
{
    static std::vector<std::unique_ptr<Engine>> known;
    return known;
}

auto engineNamed(StringView scheme)
{
    return std::ranges::find_if(engines(),
                                [&](const auto& engine) { return sameName(engine->scheme(), scheme); });
}

StringView schemeOf(StringView url)
{
    const std::size_t colon = url.find(u':');
    return colon == StringView::npos ? StringView() : url.substr(0, colon);
}

/// End of the attribute's value that begins here, its separator included. A value in braces may hold that
/// separator, and doubles a closing brace; where they do not end it, nobody knows what does.
std::size_t endOfValue(StringView text, std::size_t from)
{
    from = text.find_first_not_of(u" \t", from);
    if (from < text.size() && text[from] == u'{') {
        from = text.find(u'}', from);
        while (from < text.size() - 1 && text[from + 1] == u'}')
            from = text.find(u'}', from + 2);
        if (const std::size_t next = text.find_first_not_of(u" \t", std::min(from, text.size() - 1) + 1);
            next < text.size() && text[next] != u';')
            return text.size();
    }
    const std::size_t end = text.find(u';', std::min(from, text.size()));
    return end == StringView::npos ? text.size() : end + 1;
}

/// Begin of the attribute's value in which that place is; npos where it is in none. A value may hold a
/// separator by mistake, and what is behind that has no sign of its own.
std::size_t beginOfValue(StringView text, std::size_t place)
{
    if (const std::size_t begin = text.substr(0, place).rfind(u"://"); begin != StringView::npos)
        return begin + 3;
    for (std::size_t from = place; from > 0;) {
        from = text.rfind(u';', from - 1);
        const std::size_t sign = text.find(u'=', from == StringView::npos ? 0 : from);
        if (sign < place)
            return sign + 1;
        if (from == StringView::npos)
            break;
    }
    return StringView::npos;
}

} // namespace

School Engine::snapshot(StringView /*location*/)
{
    throw RuntimeError(failure::otherData,
                       u"De esta clase de base de datos no se pueden leer las tres de un colegio "
                       u"tal como están en un mismo instante.");
}

namespace {

[[noreturn]] void failMaking()
{
    throw RuntimeError(failure::otherData,
                       u"En esta clase de base de datos los colegios los hace y los cambia quien la "
                       u"administra.");
}

} // namespace

bool Engine::exists(StringView /*location*/) { failMaking(); }
String Engine::beside(StringView /*location*/, StringView /*word*/) { failMaking(); }

ForwardedSchoolToBe::ForwardedSchoolToBe(StringView url, StringView kept)
    : scheme_(engineOf(url).scheme()), inner_(engineOf(url).make(locationOf(url), locationOf(kept)))
{}

std::filesystem::path fileOf(const std::filesystem::path& live, Database which)
{
    if (which == Database::centro || live.empty())
        return live;
    std::filesystem::path name = live.stem();
    name += which == Database::borrado ? u".borrado" : u".entrada";
    name += live.extension();
    return live.parent_path() / name;
}

void registerEngine(std::unique_ptr<Engine> engine)
{
    const auto known = engineNamed(engine->scheme());
    if (known == engines().end())
        engines().push_back(std::move(engine));
    else
        *known = std::move(engine);
}

Engine& engineOf(StringView url)
{
    const auto known = engineNamed(schemeOf(url));
    if (known != engines().end())
        return **known;
    String schemes;
    for (const auto& engine : engines())
        if (engine->isForPeople())
            schemes += (schemes.empty() ? u"«" : u", «") + String(engine->scheme()) + u":»";
    throw RuntimeError(failure::otherData, u"«" + withoutPassword(url) +
                                               u"» no dice en qué motor está la base de datos; empiece por " +
                                               (schemes.empty() ? String(u"(ninguno disponible)") : schemes) +
                                               u".");
}

String withoutPassword(StringView url)
{
    String result(url);
    // Also misspelt, and in Spanish.
    for (const StringView name : {u"pass", u"pasw", u"pwd", u"clave", u"contrase"})
        for (std::size_t from = 0; (from = lowerName(result).find(name, from)) != String::npos;) {
            const std::size_t end = std::min(result.find_first_of(u" \t=;:/\\?&@{}", from), result.size());
            const std::size_t sign = result.find_first_not_of(u" \t", end);
            if (sign < result.size() && result[sign] == u'=')
                result.erase(from, endOfValue(result, sign + 1) - from);
            else
                from += name.size();
        }
    if (result.ends_with(u';') && !url.ends_with(u';'))
        result.pop_back();
    // Not how a machine is written here, but it may be tried: user:password@machine,
    // motor://user:password@machine.
    for (std::size_t at = result.rfind(u'@'); at != String::npos && at > 0; at = result.rfind(u'@', at - 1)) {
        const std::size_t colon = result.find(u':', beginOfValue(result, at));
        if (colon < at) {
            result.erase(colon, at - colon);
            at = colon;
        }
    }
    return result;
}

StringView locationOf(StringView url)
{
    const std::size_t colon = url.find(u':');
    return colon == StringView::npos ? url : url.substr(colon + 1);
}

} // namespace zv
