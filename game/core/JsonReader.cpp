/*
 * Loads one JSON file into a document and hands out its values only after checking their type. The
 * constructor does all the reading; a failure leaves the root null, which the getters treat as an
 * object without members. The getters look a key up through member and then check its type, mostly
 * by way of the as and is methods, which also serve array elements directly. A wrong type is
 * logged and reads as nothing, so the caller supplies the default.
 */
#include "core/JsonReader.h"

#include "vl/base/Log.h"
#include "vl/data/JsonParser.h"
#include "vl/platform/FileUtils.h"

JsonReader::JsonReader(const std::string& file) : m_file(file) {
    vl::FileUtils* files = vl::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        vlLog("%s: not found; using the defaults", file.c_str());
        return;
    }
    // Set before parsing, so a file that exists but is broken differs from a missing one only by
    // m_parseError.
    m_found = true;
    const std::string text = files->getStringFromFile(path);
    const vl::JsonParser::Result parsed = vl::JsonParser::parse(m_document, text);
    if (!parsed.ok) {
        vlLog("GetParseError %s (%s)\n", parsed.message.c_str(), file.c_str());
        // The root is left null after an error: nothing was read.
        m_parseError = true;
    }
}

void JsonReader::logWrongType(const std::string& key, const char* expected) const {
    vlLog("%s: \"%s\" is not %s; using the default", m_file.c_str(), key.c_str(), expected);
}

// Gives a pointer into the document, not a copy, so it must not outlive this reader.
const rapidjson::Value* JsonReader::member(const rapidjson::Value& object, const char* key) const {
    if (!object.IsObject()) {
        // An empty document (missing file, parse error) is not worth a line.
        if (!object.IsNull()) logWrongType(std::string("parent of ") + key, "an object");
        return nullptr;
    }
    const auto it = object.FindMember(key);
    // An explicit null counts as an absent key and is not logged, so a file can use it to ask for
    // the default.
    if (it == object.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

std::optional<int> JsonReader::getInt(const rapidjson::Value& object, const char* key) const {
    const rapidjson::Value* v = member(object, key);
    if (v == nullptr) return std::nullopt;
    // There is no conversion: 3.0 is stored as a double and 3000000000 does not fit an int, so
    // both are refused.
    if (!v->IsInt()) {
        logWrongType(key, "an integer");
        return std::nullopt;
    }
    return v->GetInt();
}

std::optional<unsigned> JsonReader::getUnsigned(const rapidjson::Value& object, const char* key) const {
    const rapidjson::Value* v = member(object, key);
    return v == nullptr ? std::nullopt : asUnsigned(*v, key);
}

std::optional<double> JsonReader::getNumber(const rapidjson::Value& object, const char* key) const {
    const rapidjson::Value* v = member(object, key);
    return v == nullptr ? std::nullopt : asNumber(*v, key);
}

std::optional<std::string> JsonReader::getString(const rapidjson::Value& object, const char* key) const {
    const rapidjson::Value* v = member(object, key);
    return v == nullptr ? std::nullopt : asString(*v, key);
}

const rapidjson::Value* JsonReader::getArray(const rapidjson::Value& object, const char* key) const {
    const rapidjson::Value* v = member(object, key);
    return v != nullptr && isArray(*v, key) ? v : nullptr;
}

const rapidjson::Value* JsonReader::getObject(const rapidjson::Value& object, const char* key) const {
    const rapidjson::Value* v = member(object, key);
    return v != nullptr && isObject(*v, key) ? v : nullptr;
}

std::optional<unsigned> JsonReader::asUnsigned(const rapidjson::Value& value, const std::string& where) const {
    // A negative number such as -1 is refused here rather than wrapping round to a huge value.
    if (!value.IsUint()) {
        logWrongType(where, "an unsigned integer");
        return std::nullopt;
    }
    return value.GetUint();
}

std::optional<double> JsonReader::asNumber(const rapidjson::Value& value, const std::string& where) const {
    // Integers pass as well as fractions, so 5 reads as 5.0.
    if (!value.IsNumber()) {
        logWrongType(where, "a number");
        return std::nullopt;
    }
    return value.GetDouble();
}

std::optional<std::string> JsonReader::asString(const rapidjson::Value& value, const std::string& where) const {
    if (!value.IsString()) {
        logWrongType(where, "a string");
        return std::nullopt;
    }
    // The explicit length keeps a string whole even when it holds an escaped null character.
    return std::string(value.GetString(), value.GetStringLength());
}

bool JsonReader::isArray(const rapidjson::Value& value, const std::string& where) const {
    if (value.IsArray()) return true;
    logWrongType(where, "an array");
    return false;
}

bool JsonReader::isObject(const rapidjson::Value& value, const std::string& where) const {
    if (value.IsObject()) return true;
    logWrongType(where, "an object");
    return false;
}
