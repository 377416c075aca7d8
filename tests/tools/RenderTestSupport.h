#pragma once
// What the render-mode tests share: an environment from a table, the fixed time, the program and
// a file's digest.
#include "main/core/CommandLine.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <map>
#include <string>

namespace kb::test {

inline Environment envOf(std::map<std::string, QString> values) {
    return [values](const char* name) -> std::optional<QString> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

inline const QString fixedTime = QStringLiteral("2026-03-14T09:41:00");

// The SHA-256 of a file's bytes; empty when it cannot be read.
inline QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The program beside the test programs' folder.
inline QString program() { return QDir(QCoreApplication::applicationDirPath()).filePath("../kestrelboard"); }

}  // namespace kb::test
