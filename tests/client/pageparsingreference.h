#pragma once

// Link extraction written the plain way, one step after the other as the rules give them:
// every replacement is repeated until nothing is left to replace, comments are deleted
// from the text itself, and each pass of the scan drops the front of the remaining text,
// lower-cases what is left and searches it again from its start. Slow (every pass copies
// the rest of the page), but easy to check against the rules line by line; PageParsing
// must give the same list. The agreed changes are written in as well: https links kept,
// the page's own scheme and port, single-quoted values ending at their closing quote,
// fragments and other schemes skipped, "/./" only,
// addresses without a host dropped, the page address's query ignored, control characters
// refused.

#include <QChar>
#include <QString>
#include <QStringList>

namespace reference {

inline QString lower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return out;
}

inline bool hasBadCharacters(const QString &text)
{
    if (text.isEmpty())
        return true;
    const QString bad = QStringLiteral(" \"`()<>[]^{|}");
    for (const QChar c : text) {
        if (bad.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

inline bool isPageExtension(const QString &lowerText, bool anywhere)
{
    for (const char *ext : {".htm", ".html", ".asp", ".shtml"}) {
        const QString e = QString::fromLatin1(ext);
        if (anywhere ? lowerText.contains(e) : lowerText.endsWith(e))
            return true;
    }
    return false;
}

inline bool otherScheme(const QString &value)
{
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const QString name = value.left(colon);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!(letter || (i > 0 && (digit || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')))))
            return false;
    }
    return lower(name) != QStringLiteral("http") && lower(name) != QStringLiteral("https");
}

inline QString replaceEntities(QString text)
{
    const QString blank = QStringLiteral(" ");
    while (text.contains(QStringLiteral("&amp;")))
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    while (text.contains(QStringLiteral("&quot;")))
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    while (text.contains(QStringLiteral("&copy")))
        text.replace(QStringLiteral("&copy"), QString(QChar(169)));
    for (const char *c : {"\r", "\n", "\t"}) {
        while (text.contains(QLatin1StringView(c)))
            text.replace(QLatin1StringView(c), blank);
    }
    while (text.contains(QStringLiteral("&nbsp;")))
        text.replace(QStringLiteral("&nbsp;"), blank);
    return text;
}

inline QString removeComments(QString text)
{
    for (;;) {
        const qsizetype open = text.indexOf(QStringLiteral("<!--"));
        const qsizetype close = text.indexOf(QStringLiteral("-->"));
        if (open < 0 || close < 0 || close < open)
            return text;
        text.remove(open, close + 3 - open);
    }
}

inline bool PageParsing(const QStringList &lines, QStringList &result, bool frameMode, const QString &pageUrl)
{
    if (lines.isEmpty())
        return false;

    // The page address: scheme, host (without user information, with its port) and path.
    const QString scheme =
        lower(pageUrl.left(8)) == QStringLiteral("https://") ? QStringLiteral("https") : QStringLiteral("http");
    QString rest = pageUrl;
    if (rest.contains(QStringLiteral("://")))
        rest = rest.mid(rest.indexOf(QStringLiteral("://")) + 3);
    if (rest.contains(QLatin1Char('?')))
        rest = rest.left(rest.indexOf(QLatin1Char('?')));
    if (rest.contains(QLatin1Char('#')))
        rest = rest.left(rest.indexOf(QLatin1Char('#')));
    QString host = rest;
    QString path;
    if (rest.contains(QLatin1Char('/'))) {
        host = rest.left(rest.indexOf(QLatin1Char('/')));
        path = rest.mid(rest.indexOf(QLatin1Char('/')));
    }
    if (host.contains(QLatin1Char('@')))
        host = host.mid(host.lastIndexOf(QLatin1Char('@')) + 1);
    // The folder of the page, with its closing "/", is where relative links start.
    QString directory = path;
    if (directory.isEmpty())
        directory = QStringLiteral("/");
    else if (!directory.endsWith(QLatin1Char('/')))
        directory = directory.left(directory.lastIndexOf(QLatin1Char('/')) + 1);
    const QString site = scheme + QStringLiteral("://") + host;
    const QString base = site + directory;

    QString text;
    for (const QString &line : lines)
        text = text + QLatin1Char(' ') + line.trimmed();
    text = removeComments(replaceEntities(text));

    QStringList keywords{QStringLiteral("frame ")};
    if (!frameMode)
        keywords = QStringList{QStringLiteral("href"), QStringLiteral("frame "), QStringLiteral("option "),
                               QStringLiteral("param ")};
    QStringList candidates;
    QString remaining = text;
    for (;;) {
        QString low = lower(remaining);
        qsizetype first = -1;
        QString keyword;
        for (const QString &k : keywords) {
            const qsizetype at = low.indexOf(k);
            if (at >= 0 && (first < 0 || at < first)) {
                first = at;
                keyword = k;
            }
        }
        if (first < 0)
            break;
        remaining = remaining.mid(first + keyword.size());

        if (keyword != QStringLiteral("href")) {
            const QString attribute =
                keyword == QStringLiteral("frame ") ? QStringLiteral("src") : QStringLiteral("value");
            low = lower(remaining);
            const qsizetype h = low.indexOf(QLatin1Char('>')) + 1;
            const qsizetype s = low.indexOf(attribute) + 1;
            if (h < s) {
                remaining = remaining.mid(h);
                continue;
            }
            remaining = remaining.mid(s + attribute.size() - 1);
        }

        low = lower(remaining);
        const qsizetype g = low.indexOf(QLatin1Char('>'));
        const qsizetype e = low.indexOf(QLatin1Char('='));
        if (g < 0 || e < 0)
            break;
        if (g < e) {
            remaining = remaining.mid(g + 1);
            continue;
        }
        QString value = remaining.mid(e + 1, g - e - 1).trimmed();
        remaining = remaining.mid(g + 1);

        if (lower(value).contains(QStringLiteral(" alt")))
            value = value.left(lower(value).indexOf(QStringLiteral(" alt")));
        if ((keyword == QStringLiteral("option ") || keyword == QStringLiteral("param "))
            && !isPageExtension(lower(value), true))
            continue;

        const bool singleQuoted = value.startsWith(QLatin1Char('\''));
        if (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')))
            value.remove(0, 1);
        if (value.endsWith(QLatin1Char('"')) || value.endsWith(QLatin1Char('\'')))
            value.chop(1);
        if (value.contains(QLatin1Char('"')))
            value = value.left(value.indexOf(QLatin1Char('"')));
        if (singleQuoted && value.contains(QLatin1Char('\'')))
            value = value.left(value.indexOf(QLatin1Char('\'')));
        value = value.trimmed();
        if (value.isEmpty())
            continue;
        if (value.contains(QLatin1Char(' ')))
            value = value.left(value.indexOf(QLatin1Char(' ')));
        if (value.contains(QLatin1Char('>')))
            value = value.left(value.indexOf(QLatin1Char('>')));
        value = value.trimmed();
        if (value.isEmpty())
            continue;
        if (value.startsWith(QLatin1Char('#')) || otherScheme(value))
            continue;

        QString address;
        if (lower(value).startsWith(QStringLiteral("http://")) || lower(value).startsWith(QStringLiteral("https://"))) {
            address = value;
        } else if (value.startsWith(QStringLiteral("//"))) {
            address = scheme + QLatin1Char(':') + value;
        } else if (value == QStringLiteral("/.") || value.startsWith(QStringLiteral("/./"))) {
            address = site + value.mid(2);
        } else if (value.startsWith(QStringLiteral("../"))) {
            int climbs = 0;
            while (value.startsWith(QStringLiteral("../"))) {
                value.remove(0, 3);
                ++climbs;
            }
            QString part = base.mid(scheme.size() + 3);
            if (part.endsWith(QLatin1Char('/')))
                part.chop(1);
            for (int i = 0; i < climbs && part.contains(QLatin1Char('/')); ++i)
                part = part.left(part.lastIndexOf(QLatin1Char('/')));
            if (!part.endsWith(QLatin1Char('/')))
                part += QLatin1Char('/');
            address = scheme + QStringLiteral("://") + part + value;
        } else if (value.startsWith(QStringLiteral("./"))) {
            address = base + value.mid(2);
        } else if (value.startsWith(QStringLiteral(".."))) {
            QString parent = base;
            parent.chop(1);
            address = parent.left(parent.lastIndexOf(QLatin1Char('/')) + 1);
        } else if (value == QStringLiteral("/")) {
            address = site;
        } else if (value.startsWith(QLatin1Char('/'))) {
            address = site + value;
        } else {
            address = base + value;
        }

        if (address.contains(QLatin1Char('"')))
            address = address.left(address.indexOf(QLatin1Char('"')));
        if (hasBadCharacters(address))
            continue;
        candidates.append(address);
    }

    for (QString candidate : candidates) {
        if (lower(candidate).contains(QStringLiteral("?target=")))
            candidate = candidate.left(lower(candidate).indexOf(QStringLiteral("?target=")));
        if (candidate.contains(QStringLiteral(";$")))
            candidate = candidate.left(candidate.indexOf(QStringLiteral(";$")));
        if (candidate.contains(QLatin1Char('#')))
            candidate = candidate.left(candidate.indexOf(QLatin1Char('#')));
        if (candidate.contains(QLatin1Char('?')))
            continue;
        candidate = candidate.trimmed();
        if (candidate.isEmpty())
            continue;
        bool otherProtocol = false;
        for (const char *p : {"gopher://", "javascript:", "ftp://", "news://", "file://", "telnet://"})
            otherProtocol = otherProtocol || lower(candidate).contains(QLatin1StringView(p));
        if (otherProtocol)
            continue;
        if (!candidate.endsWith(QLatin1Char('/'))) {
            const qsizetype hostStart =
                candidate.contains(QStringLiteral("://")) ? candidate.indexOf(QStringLiteral("://")) + 3 : 0;
            if (candidate.indexOf(QLatin1Char('/'), hostStart) >= 0) {
                const QString segment = candidate.mid(candidate.lastIndexOf(QLatin1Char('/')) + 1);
                if (segment.contains(QLatin1Char('.')) && !isPageExtension(lower(segment), false))
                    continue;
            }
        }
        if (candidate.contains(QLatin1Char(' ')))
            candidate = candidate.left(candidate.indexOf(QLatin1Char(' ')));
        if (!candidate.contains(QStringLiteral("://")))
            continue;
        const QString afterScheme = candidate.mid(candidate.indexOf(QStringLiteral("://")) + 3);
        if (afterScheme.isEmpty() || afterScheme.startsWith(QLatin1Char('/')))
            continue;
        if (!result.contains(candidate, Qt::CaseInsensitive))
            result.append(candidate);
    }
    return true;
}

// Pieces that random pages are built from, for the tests and the fuzz target alike: the
// keywords, quotes, entities and address forms the extraction reacts to.
inline const QStringList &pagePieces()
{
    using namespace Qt::StringLiterals;
    static const QStringList pieces = {
        u"<a href=\""_s,
        u"<A HREF='"_s,
        u"\">"_s,
        u"'>"_s,
        u">"_s,
        u"="_s,
        u"<frame src=\""_s,
        u"<iframe SRC="_s,
        u"<frameset>"_s,
        u"frame "_s,
        u"src"_s,
        u"<option value=\""_s,
        u"<param name=x value="_s,
        u"value"_s,
        u"href"_s,
        u" alt=\"a\""_s,
        u"page.htm"_s,
        u"x.html"_s,
        u"list.asp"_s,
        u"doc.shtml"_s,
        u"pic.gif"_s,
        u"dir/"_s,
        u"../"_s,
        u"./"_s,
        u".."_s,
        u"/."_s,
        u"/./"_s,
        u"//other.example/"_s,
        u"/"_s,
        u"#top"_s,
        u"?target=_top"_s,
        u"?q=1"_s,
        u";$"_s,
        u"http://abs.example/a.htm"_s,
        u"HTTPS://Sec.example/"_s,
        u"http://"_s,
        u"mailto:me"_s,
        u"javascript:go"_s,
        u"ftp://f.example/"_s,
        u"about:blank"_s,
        u"&amp;"_s,
        u"&amp;amp;"_s,
        u"&quot;"_s,
        u"&copy;"_s,
        u"&nbsp;"_s,
        u"<!--"_s,
        u"-->"_s,
        u" "_s,
        u"\t"_s,
        u"\""_s,
        u"'"_s,
        u"("_s,
        u"Page.HTM"_s,
        u"\n"_s,
        u"\r"_s,
        u"@"_s,
        u":8080"_s,
        u"\u00e9"_s,
        u"\u0130"_s,
        u"\u212a"_s,
        u"<a href=\"a.htm\">"_s,
        u"<frame src='f.html' alt=x>"_s,
        u"<a href=dir/>"_s,
        u"<a href='/s.htm' class='c'>"_s,
        u"<a href=\"../up.asp\" id=\"u\">"_s,
    };
    return pieces;
}

// Page addresses to resolve links against: ports, user information, secure and odd ones.
inline const QStringList &pageUrls()
{
    using namespace Qt::StringLiterals;
    static const QStringList urls = {
        u"http://www.example.com/docs/guide/intro.htm"_s,
        u"http://ann:secret@www.example.com:8080/a/b/c/page.htm"_s,
        u"https://secure.example.com/"_s,
        u"http://www.example.com"_s,
        u"HTTPS://Upper.Example.COM/Dir/"_s,
        u"http://www.example.com/dir/page.asp?next=/other/place#part"_s,
        u"www.example.com/no/scheme.htm"_s,
        u"http:///no-host/page.htm"_s,
        u"HTTP://Upper.Example.COM/Dir/"_s,
    };
    return urls;
}

} // namespace reference
