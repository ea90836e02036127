#pragma once
// The plain-text operations on addresses and paths that the transfers share, and that the programs
// use to name what they fetch: last segment, server, masked credentials, target path, unique name.

#include <QByteArray>
#include <QString>

#include <functional>

namespace lanterna {

// What follows the last "/" and then the last "\" (a query is part of the name).
QString LastSegment(const QString& url);

// "HTTP://" (any case) with both credentials given becomes "http://user:password@..."; otherwise
// the URL is returned unchanged.
QString ProxyRewrite(const QString& url, const QString& proxyUser, const QString& proxyPassword);

// The host as written, port included, without scheme, user information and path.
QString ServerOf(const QString& url);

// The path of the object on its server, starting with "/".
QString ObjectPath(const QString& url);

// The host part up to the first "/" or "\", user information included.
QString LoginHost(const QString& url);

// The URL as a request carries it: every character that a URL may not hold (a space, a control
// character, a letter beyond ASCII, one of "<>\"\\^`{|}", a "%" that starts no %XX) becomes %XX of
// its UTF-8 bytes, so that it reaches the server; what is encoded already stays as it is.
QByteArray RequestUrl(const QString& url);

// The text with the user information of every URL in it ("user:password@") shown as "***@".
QString MaskCredentials(const QString& text);

// The folder joined with the name by "/" unless the folder is empty or already ends in a separator.
QString TargetPath(const QString& folder, const QString& name);

// path(1).ext, path(2).ext, ...: the first that `exists` says is free.
QString UniqueName(const QString& path, const std::function<bool(const QString&)>& exists);

} // namespace lanterna
