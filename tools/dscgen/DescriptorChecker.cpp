#include "DescriptorChecker.h"

#include "JsonChecks.h"

#include <functional>
#include <set>

namespace DscGen {

namespace {

const char* const kReferenceWords[] = {"parent", "client", "self", "children", "Children"};
const char* const kReferencePrefixes[] = {"~WID~", "~HGT~", "~POS~"};

class DocumentChecker {
public:
    DocumentChecker(const Document& document, const ArtGen::Manifest& manifest, const Document* borrowed)
        : m_document(document), m_manifest(manifest), m_borrowed(borrowed)
    {
        if (!borrowed)
            return;
        for (const Record& look : borrowed->looks)
            m_looks.emplace(look.value.value("name", ""), borrowed->name);
    }

    void Run()
    {
        if (m_document.name == kApplicationDocument)
            CheckApplication();
        NameTable(m_document.colorizers, "colorizer", m_colorizers, [&](const Record& r, const Where& w) { CheckColorizer(r.value, w); });
        NameTable(m_document.parts, "part", m_parts, [&](const Record& r, const Where& w) { CheckPart(r.value, w); });
        NameTable(m_document.nonClientLists, "non-client list", m_lists, [&](const Record& r, const Where& w) { CheckNonClientList(r.value, w); });
        NameTable(m_document.looks, "look", m_looks, [&](const Record& r, const Where& w) { CheckLook(r.value, w); });
        CheckControls();
        CheckSkins();
    }

private:
    using RecordCheck = std::function<void(const Record&, const Where&)>;

    void NameTable(const std::vector<Record>& section, const std::string& kind, std::map<std::string, std::string>& table,
                   const RecordCheck& check)
    {
        for (const Record& record : section) {
            const std::string name = record.value.value("name", "");
            const Where where{record.origin, Describe(kind, name)};
            if (name.empty() || name[0] == '*')
                where.Refuse("names beginning with \"*\" are kept for anonymous objects");
            const auto [known, added] = table.emplace(name, record.origin);
            if (!added)
                where.Refuse("defined twice (first in " + known->second + ")");
            check(record, where);
        }
    }

    void CheckApplication()
    {
        for (const Record& record : m_document.application) {
            const Where where{record.origin, "application"};
            if (record.value.contains("name"))
                NeedString(record.value, "name", where);
            if (record.value.contains("locales"))
                for (const Json& id : NeedArray(record.value, "locales", where))
                    if (!id.is_number_unsigned())
                        where.Refuse("\"locales\" must hold language ids");
        }
    }

    void CheckColorizer(const Json& r, const Where& w)
    {
        OnlyKeys(r, {"name", "color", "type", "gradientEndColor", "gradientStartX", "gradientStartY", "gradientEndX", "gradientEndY"}, w);
        const std::string type = NeedWord(r, "type", {"solid", "linearGradient", "radialGradient"}, w);
        if (type == "radialGradient")
            w.Refuse("a \"radialGradient\" reads as a solid colour");
        CheckColour(r, "color", w);
        if (type == "linearGradient") {
            CheckColour(r, "gradientEndColor", w);
            for (const char* key : {"gradientStartX", "gradientStartY", "gradientEndX", "gradientEndY"})
                if (r.contains(key))
                    NeedNumber(r, key, w);
        }
    }

    void CheckImageArea(const Json& r, const char* fileKey, const char* xKey, const char* yKey, const Where& w)
    {
        const std::string file = NeedString(r, fileKey, w);
        if (file.empty())
            w.Refuse(std::string("\"") + fileKey + "\" is empty");
        const ArtGen::ManifestImage* image = m_manifest.FindImage(file);
        if (image == nullptr)
            w.Refuse("the art manifest has no image " + file);
        const long long x = NeedInteger(r, xKey, w);
        const long long y = NeedInteger(r, yKey, w);
        const long long width = r.at("width").get<long long>();
        const long long height = r.at("height").get<long long>();
        if (x < 0 || y < 0 || x + width > image->width || y + height > image->height)
            w.Refuse("its area lies outside " + file + " (" + std::to_string(image->width) + " x " +
                     std::to_string(image->height) + ")");
    }

    void CheckPart(const Json& r, const Where& w)
    {
        OnlyKeys(r, {"name", "width", "height", "resize", "colorizer", "colorizerAlphaMod", "imageFile", "imageLocX",
                     "imageLocY", "maskFile", "maskLocX", "maskLocY"}, w);
        if (NeedInteger(r, "width", w) < 1 || NeedInteger(r, "height", w) < 1)
            w.Refuse("\"width\" and \"height\" must be 1 or more");
        NeedWord(r, "resize", {"stretch", "tile", "center"}, w);
        if (r.contains("colorizer") && m_colorizers.count(NeedString(r, "colorizer", w)) == 0)
            w.Refuse("undefined colorizer \"" + r.at("colorizer").get<std::string>() + "\"");
        if (r.contains("colorizerAlphaMod"))
            NeedNumber(r, "colorizerAlphaMod", w);
        if (r.contains("imageFile"))
            CheckImageArea(r, "imageFile", "imageLocX", "imageLocY", w);
        else if (!r.contains("colorizer"))
            w.Refuse("neither \"colorizer\" nor \"imageFile\" is given");
        if (r.contains("maskFile"))
            CheckImageArea(r, "maskFile", "maskLocX", "maskLocY", w);
    }

    void NeedPart(const Json& r, const std::string& key, const Where& w)
    {
        const std::string part = NeedString(r, key, w);
        if (m_parts.count(part) == 0)
            w.Refuse("undefined part \"" + part + "\"");
    }

    void CheckNonClientList(const Json& r, const Where& w)
    {
        OnlyKeys(r, {"name", "parts"}, w);
        for (const Json& docked : NeedArray(r, "parts", w)) {
            OnlyKeys(docked, {"name", "offsetLeft", "offsetTop", "offsetRight", "offsetBottom", "width", "height"}, w);
            NeedPart(docked, "name", w);
            for (const char* key : {"offsetLeft", "offsetTop", "offsetRight", "offsetBottom", "width", "height"})
                if (docked.contains(key))
                    NeedInteger(docked, key, w);
            RefuseFarEdgesOutside(docked, w);
        }
    }

    // The far edges count from the control's right and bottom edges outwards: a part placed
    // with a positive one hangs past the control and is cut there; a client part so placed
    // covers the frame's right and bottom lines.
    static void RefuseFarEdgesOutside(const Json& docked, const Where& w)
    {
        for (const char* key : {"offsetRight", "offsetBottom"})
            if (docked.contains(key) && docked.at(key).get<long long>() > 0)
                w.Refuse(std::string("\"") + key + "\" " + std::to_string(docked.at(key).get<long long>()) +
                         " places part \"" + docked.value("name", "") + "\" past the control's edge (0 or less keeps it inside)");
    }

    void CheckPair(const Json& text, const std::string& key, bool whole, const Where& w)
    {
        const Json& pair = NeedArray(text, key, w);
        if (pair.size() != 2)
            w.Refuse("\"" + key + "\" must hold two values");
        for (const Json& value : pair)
            if (whole ? !value.is_number_integer() : !value.is_number())
                w.Refuse("\"" + key + "\" must hold two " + (whole ? "whole numbers" : "numbers"));
    }

    void CheckLookText(const Json& text, const Where& w)
    {
        OnlyKeys(text, {"xAlignment", "xRelOffset", "xAbsOffset", "yAlignment", "yRelOffset", "yAbsOffset", "part"}, w);
        for (const char axis : {'x', 'y'}) {
            const std::string a(1, axis);
            NeedNumber(text, a + "Alignment", w);
            CheckPair(text, a + "RelOffset", false, w);
            CheckPair(text, a + "AbsOffset", true, w);
        }
        NeedPart(text, "part", w);
    }

    void CheckLook(const Json& r, const Where& w)
    {
        OnlyKeys(r, {"name", "clientPart", "nonClientList", "text"}, w);
        const Json& client = NeedObject(r, "clientPart", w);
        OnlyKeys(client, {"name", "offsetLeft", "offsetTop", "offsetRight", "offsetBottom"}, w);
        NeedPart(client, "name", w);
        for (const char* key : {"offsetLeft", "offsetTop", "offsetRight", "offsetBottom"})
            NeedInteger(client, key, w);
        RefuseFarEdgesOutside(client, w);
        if (r.contains("nonClientList") && m_lists.count(NeedString(r, "nonClientList", w)) == 0)
            w.Refuse("undefined non-client list \"" + r.at("nonClientList").get<std::string>() + "\"");
        if (r.contains("text"))
            CheckLookText(NeedObject(r, "text", w), w);
    }

    void CheckLookList(const Json& r, const Where& w)
    {
        const Json& list = NeedKey(r, "lookList", w);
        if (list.is_string()) {
            if (m_document.lookLists.count(list.get<std::string>()) == 0)
                w.Refuse("undefined look list \"" + list.get<std::string>() + "\"");
            return;
        }
        if (!list.is_array())
            w.Refuse("\"lookList\" must be an array or the name of a generated list");
        for (const Json& look : list) {
            if (look.is_null())
                continue;
            if (!look.is_string() || m_looks.count(look.get<std::string>()) == 0)
                w.Refuse("undefined look " + look.dump());
        }
    }

    void CheckControls()
    {
        std::map<std::string, std::string> keys;
        for (const ControlRecord& control : m_document.controls) {
            const Where where{control.origin, Describe("control", control.Key())};
            OnlyKeys(control.value, {"class", "skin", "lookList"}, where);
            if (NeedString(control.value, "class", where).empty())
                where.Refuse("\"class\" is empty");
            NeedString(control.value, "skin", where);
            const auto [known, added] = keys.emplace(control.Key(), control.origin);
            if (!added)
                where.Refuse("defined twice (first in " + known->second + ")");
            for (size_t index = 0; m_borrowed && index < m_borrowed->controls.size(); ++index)
                if (m_borrowed->controls[index].Key() == control.Key())
                    where.Refuse("defined twice (first in " + m_borrowed->name + ")");
            CheckLookList(control.value, where);
        }
        for (const ControlRecord& control : m_document.controls)
            CheckSubControls(control.subControls, Describe("control", control.Key()));
        CheckNoCycles();
    }

    void CheckSubControls(const std::vector<Record>& list, const std::string& owner)
    {
        std::map<std::string, std::string> names;
        for (const Record& record : list) {
            const std::string name = record.value.value("name", "");
            const Where where{record.origin, owner + ", " + Describe("sub-control", name)};
            const auto [known, added] = names.emplace(name, record.origin);
            if (!added)
                where.Refuse("defined twice (first in " + known->second + ")");
            CheckSubControl(record.value, where);
        }
    }

    void CheckSubControl(const Json& r, const Where& w)
    {
        OnlyKeys(r, {"name", "class", "skin", "storage", "stringTable", "createParams", "font", "layout"}, w);
        CheckControlName(NeedString(r, "name", w), w);
        const std::string key = NeedString(r, "class", w) + "/" + NeedString(r, "skin", w);
        if (!HasControl(key))
            w.Refuse("no control record " + key + " in " + m_document.name);
        if (r.contains("storage"))
            NeedWord(r, "storage", {"internal", "external"}, w);
        if (r.contains("stringTable"))
            CheckStringTable(NeedArray(r, "stringTable", w), w, {});
        if (r.contains("createParams"))
            CheckCreateParams(NeedArray(r, "createParams", w), w);
        if (r.contains("font"))
            CheckControlFont(NeedObject(r, "font", w), w);
        CheckLayout(NeedObject(r, "layout", w), w);
    }

    void CheckControlName(const std::string& name, const Where& w)
    {
        if (name.empty())
            w.Refuse("a control needs a name");
        for (const char* word : kReferenceWords)
            if (name == word)
                w.Refuse("\"" + name + "\" is a layout reference word and cannot name a control");
        for (const char* prefix : kReferencePrefixes)
            if (name.rfind(prefix, 0) == 0)
                w.Refuse("a name starting \"" + std::string(prefix) + "\" reads as a layout reference");
    }

    bool HasControl(const std::string& key) const
    {
        for (const Document* document : {&m_document, m_borrowed})
            for (size_t index = 0; document && index < document->controls.size(); ++index)
                if (document->controls[index].Key() == key)
                    return true;
        return false;
    }

    void CheckStringTable(const Json& table, const Where& w, std::vector<std::string> origins)
    {
        std::set<std::string> ids;
        size_t index = 0;
        for (const Json& entry : table) {
            const Where where = origins.empty() ? w : Where{origins[index], w.record};
            ++index;
            OnlyKeys(entry, {"id", "help", "strings"}, where);
            const std::string id = NeedString(entry, "id", where);
            if (id.empty() || !ids.insert(id).second)
                where.Refuse("string id \"" + id + "\" is empty or defined twice");
            if (entry.contains("help"))
                NeedString(entry, "help", where);
            std::set<long long> languages;
            for (const Json& text : NeedArray(entry, "strings", where)) {
                OnlyKeys(text, {"lcid", "text"}, where);
                NeedString(text, "text", where);
                if (!languages.insert(NeedInteger(text, "lcid", where)).second)
                    where.Refuse("string id \"" + id + "\" gives language " + text.at("lcid").dump() + " twice");
            }
        }
    }

    void CheckCreateParams(const Json& params, const Where& w)
    {
        std::set<std::string> ids;
        for (const Json& param : params) {
            OnlyKeys(param, {"id", "type", "value"}, w);
            const std::string id = NeedString(param, "id", w);
            if (id.empty() || !ids.insert(id).second)
                w.Refuse("create parameter \"" + id + "\" is empty or given twice");
            NeedWord(param, "type", {"bool", "integer", "real", "string"}, w);
            NeedString(param, "value", w);
        }
    }

    void CheckControlFont(const Json& font, const Where& w)
    {
        OnlyKeys(font, {"inheritsFromParent", "sizeIsRelative", "family", "size", "style", "xOverflow", "yOverflow"}, w);
        for (const char* key : {"inheritsFromParent", "sizeIsRelative"})
            if (font.contains(key))
                NeedBool(font, key, w);
        if (font.contains("family"))
            CheckFamily(NeedString(font, "family", w), w);
        if (font.contains("size"))
            NeedNumber(font, "size", w);
        if (font.contains("style"))
            NeedInteger(font, "style", w);
        for (const char* key : {"xOverflow", "yOverflow"})
            if (font.contains(key))
                NeedWord(font, key, {"clip", "expand", "wrap"}, w);
    }

    void CheckFamily(const std::string& family, const Where& w)
    {
        const std::vector<std::string> families = m_manifest.ValuesOf("FONT");
        if (!family.empty() && std::find(families.begin(), families.end(), family) == families.end())
            w.Refuse("font family \"" + family + "\" is not one of the style's fonts");
    }

    void CheckLimit(const Json& placement, const char* key, const Where& w)
    {
        const Json& limit = NeedObject(placement, key, w);
        OnlyKeys(limit, {"reference", "relOffset", "absOffset"}, w);
        NeedString(limit, "reference", w);
        NeedNumber(limit, "relOffset", w);
        NeedInteger(limit, "absOffset", w);
    }

    void CheckAxis(const Json& axis, const Where& w)
    {
        OnlyKeys(axis, {"position", "size", "minSize", "maxSize"}, w);
        const Json& position = NeedObject(axis, "position", w);
        OnlyKeys(position, {"anchor", "docked", "reference", "relOffset", "absOffset"}, w);
        NeedNumber(position, "anchor", w);
        NeedBool(position, "docked", w);
        NeedString(position, "reference", w);
        NeedNumber(position, "relOffset", w);
        NeedInteger(position, "absOffset", w);
        for (const char* key : {"size", "minSize", "maxSize"})
            CheckLimit(axis, key, w);
    }

    void CheckLayout(const Json& layout, const Where& w)
    {
        const Where where{w.origin, w.record + ", layout"};
        OnlyKeys(layout, {"clip", "zOrder", "tabStop", "visible", "lOrder", "xPlacement", "yPlacement"}, where);
        NeedBool(layout, "clip", where);
        NeedInteger(layout, "zOrder", where);
        NeedInteger(layout, "tabStop", where);
        NeedBool(layout, "visible", where);
        NeedInteger(layout, "lOrder", where);
        CheckAxis(NeedObject(layout, "xPlacement", where), Where{w.origin, where.record + " x"});
        CheckAxis(NeedObject(layout, "yPlacement", where), Where{w.origin, where.record + " y"});
    }

    // The reader follows a sub-control to its control record while reading that record.
    void CheckNoCycles()
    {
        std::map<std::string, int> state; // 1 being visited, 2 done
        std::function<void(const ControlRecord&)> visit = [&](const ControlRecord& control) {
            state[control.Key()] = 1;
            for (const Record& sub : control.subControls) {
                const std::string key = sub.value.value("class", "") + "/" + sub.value.value("skin", "");
                if (state[key] == 1)
                    Refuse(sub.origin, Describe("control", control.Key()), "contains itself through " + key);
                if (state[key] == 0)
                    for (const ControlRecord& next : m_document.controls)
                        if (next.Key() == key)
                            visit(next);
            }
            state[control.Key()] = 2;
        };
        for (const ControlRecord& control : m_document.controls)
            if (state[control.Key()] == 0)
                visit(control);
    }

    void CheckSkinHeads(const SkinRecord& skin, const Where& where)
    {
        std::map<std::string, std::string> heads;
        for (const Record& head : skin.heads) {
            const Where w{head.origin, where.record};
            const std::string key = head.value.begin().key();
            const auto [known, added] = heads.emplace(key, head.origin);
            if (!added)
                w.Refuse("\"" + key + "\" is defined twice (first in " + known->second + ")");
            const Json& value = head.value.begin().value();
            if (key == "suffixes") {
                if (!value.is_array() || std::any_of(value.begin(), value.end(), [](const Json& s) { return !s.is_string(); }))
                    w.Refuse("\"suffixes\" must be an array of texts");
                continue;
            }
            OnlyKeys(value, {"family", "size", "style"}, w);
            CheckFamily(NeedString(value, "family", w), w);
            NeedNumber(value, "size", w);
            NeedInteger(value, "style", w);
        }
    }

    void CheckSkins()
    {
        for (const SkinRecord& skin : m_document.skins) {
            const Where where{skin.origin, Describe("skin", skin.name)};
            if (m_document.name == kEditorSkinDocument && skin.name != "Framework.Skinning")
                where.Refuse("the editors' document holds only the skin \"Framework.Skinning\"");
            if (skin.heads.empty() && skin.strings.empty() && skin.subControls.empty())
                where.Refuse("a skin with no suffixes, font, strings or sub-controls reads as a reference to " +
                             skin.name + ".appskin");
            CheckSkinHeads(skin, where);
            Json table = Json::array();
            std::vector<std::string> origins;
            for (const Record& entry : skin.strings) {
                table.push_back(entry.value);
                origins.push_back(entry.origin);
            }
            CheckStringTable(table, where, origins);
            CheckSubControls(skin.subControls, Describe("skin", skin.name));
        }
    }

    const Document& m_document;
    const ArtGen::Manifest& m_manifest;
    std::map<std::string, std::string> m_colorizers;
    std::map<std::string, std::string> m_parts;
    std::map<std::string, std::string> m_lists;
    std::map<std::string, std::string> m_looks;
    const Document* m_borrowed;
};

} // namespace

void CheckDocument(const Document& document, const ArtGen::Manifest& manifest, const Document* borrowed)
{
    DocumentChecker(document, manifest, borrowed).Run();
}

} // namespace DscGen
