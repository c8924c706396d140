// Reading back the data section of a written ISO 10303-21 file: its entities by number, the
// references of one, and GlobalIds.
#pragma once

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace brenvik::testing {

// The data lines of a file by their instance number, each without "#n=" and ";".
inline std::map<int, std::string> StepEntities(const std::string& File) {
    std::map<int, std::string> out;
    static const std::regex entity("#(\\d+)=(.*);");
    std::size_t start = 0;
    while (start < File.size()) {
        std::size_t end = File.find("\r\n", start);
        end = end == std::string::npos ? File.size() : end;
        const std::string line = File.substr(start, end - start);
        std::smatch m;
        if (std::regex_match(line, m, entity)) {
            out[std::stoi(m[1])] = m[2];
        }
        start = end + 2;
    }
    return out;
}

// The bodies of the entities whose body starts with Prefix, in the order of their numbers.
inline std::vector<std::string> StepFind(const std::map<int, std::string>& E,
                                         const std::string& Prefix) {
    std::vector<std::string> out;
    for (const auto& [n, body] : E) {
        if (body.rfind(Prefix, 0) == 0) {
            out.push_back(body);
        }
    }
    return out;
}

// The references of an entity's body, in their order.
inline std::vector<int> StepRefs(const std::string& Body) {
    std::vector<int> out;
    static const std::regex ref("#(\\d+)");
    for (auto it = std::sregex_iterator(Body.begin(), Body.end(), ref);
         it != std::sregex_iterator(); ++it) {
        out.push_back(std::stoi((*it)[1]));
    }
    return out;
}

// The GlobalId of the first entity of a kind in a file, or "" when there is none.
inline std::string StepGuidOf(const std::string& File, const std::string& Entity) {
    std::smatch m;
    const std::regex re("=" + Entity + "\\('([^']{22})'");
    return std::regex_search(File, m, re) ? m[1].str() : "";
}

} // namespace brenvik::testing
