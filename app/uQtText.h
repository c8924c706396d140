// The window's texts between the core's UTF-8 strings and Qt's.
#pragma once

#include <QString>

#include <string>

namespace brenvik {

inline QString Q(const std::string& S) {
    return QString::fromStdString(S);
}

inline std::string S(const QString& Q) {
    return Q.toStdString();
}

} // namespace brenvik
