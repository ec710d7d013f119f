#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <string>

// Reads the game's JSON configuration files with rapidjson, type-checked.
//
// A file that does not parse logs "GetParseError <message> (<file>)" and reads
// as an empty document, so every key takes its default. A key that is absent or
// null reads as nothing; a key holding another type than the one asked for
// also reads as nothing and logs one line naming the file and the key, so a
// hand-edited file never aborts the game.
class JsonReader {
public:
    // Resolves `file` through the file utilities and parses it whole.
    explicit JsonReader(const std::string& file);

    [[nodiscard]] const std::string& getFile() const { return m_file; }
    [[nodiscard]] const rapidjson::Document& getDocument() const { return m_document; }
    [[nodiscard]] bool hasParseError() const { return m_parseError; }
    // The file was found and parsed.
    [[nodiscard]] bool isReadable() const { return m_found && !m_parseError; }

    // Members of `object` (the document when it is omitted). `key` names the
    // member in log lines, e.g. "factorInfoes[2][0]".
    [[nodiscard]] std::optional<int> getInt(const rapidjson::Value& object, const char* key) const;
    [[nodiscard]] std::optional<unsigned> getUnsigned(const rapidjson::Value& object, const char* key) const;
    [[nodiscard]] std::optional<double> getNumber(const rapidjson::Value& object, const char* key) const;
    [[nodiscard]] std::optional<std::string> getString(const rapidjson::Value& object, const char* key) const;
    // Null when absent, null or not of that kind.
    [[nodiscard]] const rapidjson::Value* getArray(const rapidjson::Value& object, const char* key) const;
    [[nodiscard]] const rapidjson::Value* getObject(const rapidjson::Value& object, const char* key) const;

    // Elements of arrays, with `where` naming the element in log lines.
    [[nodiscard]] std::optional<unsigned> asUnsigned(const rapidjson::Value& value, const std::string& where) const;
    [[nodiscard]] std::optional<double> asNumber(const rapidjson::Value& value, const std::string& where) const;
    [[nodiscard]] std::optional<std::string> asString(const rapidjson::Value& value, const std::string& where) const;
    [[nodiscard]] bool isArray(const rapidjson::Value& value, const std::string& where) const;
    [[nodiscard]] bool isObject(const rapidjson::Value& value, const std::string& where) const;

private:
    // The member when present and not null; logs when `object` is no object.
    [[nodiscard]] const rapidjson::Value* member(const rapidjson::Value& object, const char* key) const;
    void logWrongType(const std::string& key, const char* expected) const;

    std::string m_file;
    rapidjson::Document m_document;
    bool m_found = false;
    bool m_parseError = false;
};
