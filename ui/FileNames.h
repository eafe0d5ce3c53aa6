#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <string_view>

// File names are bytes to the file system and to core; Qt holds them as text in the local
// encoding. Every name crosses between the two here.
inline std::string nameBytes(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

inline QString nameText(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}
