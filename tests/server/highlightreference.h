/*
 * Builds the frame and keyword markup and decides which tag texts end a block. Three scans share
 * one way of reading tags: '<' starts collecting tag text, and '>' ends it so the text can be
 * trimmed, lower-cased and classified. Comment contents are skipped from a tag starting "!--"
 * until a '>' with "--" just before it. splitBlocks cuts the text into blocks, wrapChanges frames
 * the blocks flagged as changed, and markKeywords wraps each keyword.
 */
#pragma once

// The change and keyword scans written the plain way: the markup is inserted into the
// text itself, the scan index moves over the grown text, and the lower-cased copy used for
// comparisons receives the same insertions. Slow (every insertion moves the rest of the
// text), but easy to check against the rules line by line; the real scans must give the
// same bytes. Case folding here is ASCII only.

#include <QByteArray>
#include <QList>

namespace reference {

inline QByteArray frameStart(const QByteArray &colour)
{
    return "<table bgcolor=\"" + colour + "\" border=\"3\"><tr><td>";
}
inline const QByteArray kFrameEnd = "</td></table>";
inline QByteArray keywordStart(const QByteArray &colour)
{
    return "<font color=\"" + colour + "\"><b>";
}
inline const QByteArray kKeywordEnd = "</b></font>";

// Whether a tag's text (trimmed, lower-cased) ends a block, tried against the whole list.
inline bool isBlockTag(const QByteArray &tag)
{
    // These texts must match exactly. The prefix list below accepts any tag text that starts with
    // one of its entries, so "h" takes in h2 as well as any other tag beginning with h.
    for (const char *equal : {"br", "p", "li", "/th", "/ul", "/ol", "/dl", "/p"}) {
        if (tag == equal)
            return true;
    }
    if (tag.contains("p align"))
        return true;
    for (const char *prefix :
         {"table", "/table", "td",    "/td", "tr", "/tr", "form", "/form", "blockquote", "/blockquote", "div",
          "/div",  "body",   "/body", "!--", "h",  "/h",  "th",   "ul",    "ol",         "dl",          "br clear"}) {
        if (tag.startsWith(prefix))
            return true;
    }
    return false;
}

inline QList<QByteArray> splitBlocks(const QByteArray &text, bool emptyBlocks)
{
    QList<QByteArray> blocks;
    bool inTag = false;
    bool inComment = false;
    QByteArray tagText;
    QByteArray block;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
            const QByteArray t = tagText.trimmed().toLower();
            // For "<!-- c -->" the tag text is "!-- c --"; the comment flag is set and then
            // cleared at once, because "--" comes before the '>'. While the flag stays set, text
            // is added to no block.
            if (isBlockTag(t) || inComment) {
                if (t.startsWith("!--") || inComment) {
                    inComment = true;
                    if (i >= 2 && text.mid(i - 2, 2) == "--")
                        inComment = false;
                } else {
                    // A finished block is trimmed. An empty one becomes "*nada*" only when
                    // emptyBlocks is set, and the last block is appended untrimmed.
                    if (!block.isEmpty())
                        blocks.append(block.trimmed());
                    else if (emptyBlocks)
                        blocks.append("*nada*");
                    block.clear();
                }
            }
            tagText.clear();
        } else if (inTag) {
            tagText.append(c);
        } else if (!inComment) {
            block.append(c);
        }
    }
    if (!block.isEmpty())
        blocks.append(block);
    return blocks;
}

inline QByteArray wrapChanges(QByteArray text, const QByteArray &flags, const QByteArray &colour)
{
    // flags[k] == '1' means block k changed, and an index past the end counts as unchanged. flag
    // starts at 1 because a frame opens after a block tag, so the text before the first block tag
    // is never framed.
    const auto changed = [&flags](qsizetype k) { return k < flags.size() && flags[k] == '1'; };
    const QByteArray start = frameStart(colour);
    bool inTag = false, inComment = false, tableOpen = false, merge = false;
    QByteArray tagText;
    qsizetype tagStart = -1;
    qsizetype flag = 1;
    bool endedByMarker = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            inTag = true;
            tagStart = i;
        } else if (c == '>') {
            inTag = false;
            const QByteArray t = tagText.trimmed().toLower();
            tagText.clear();
            // The "</eof>" tag ends the scan. An open frame is closed just before it, and
            // everything after it is left untouched.
            if (t == "/eof") {
                if (tableOpen)
                    text.insert(tagStart, kFrameEnd);
                endedByMarker = true;
                break;
            }
            if (isBlockTag(t) || inComment) {
                if (t.startsWith("!--") || inComment) {
                    inComment = true;
                    if (i >= 2 && text.mid(i - 2, 2) == "--")
                        inComment = false;
                } else {
                    // The frame end is put in before the tag, so the tag stays outside the frame,
                    // and i moves past the insert so it again points at the same '>'.
                    if (tableOpen && !merge) {
                        text.insert(tagStart, kFrameEnd);
                        i += kFrameEnd.size();
                        tableOpen = false;
                    }
                    // Flags "0110" give one frame over blocks 1 and 2: merge is set at flag 1, so
                    // the next block tag neither closes nor reopens the frame, and at flag 3 merge
                    // clears. After an li tag merge stays off, so each list item gets its own
                    // frame.
                    if (changed(flag) && !merge) {
                        text.insert(i + 1, start);
                        i += start.size();
                        tableOpen = true;
                        merge = changed(flag + 1) && t != "li";
                    }
                    ++flag;
                    if (!changed(flag))
                        merge = false;
                }
            }
        } else if (inTag) {
            tagText.append(c);
        }
    }
    // A frame still open when the text runs out is closed at the end, unless the marker already
    // closed it.
    if (tableOpen && !endedByMarker)
        text.append(kFrameEnd);
    return text;
}

inline QByteArray markKeywords(QByteArray text, const QList<QByteArray> &keywords, bool wholeWord, bool matchCase,
                               const QByteArray &colour)
{
    const QByteArray start = keywordStart(colour);
    QList<QByteArray> done;
    for (const QByteArray &keyword : keywords) {
        // Empty keywords and keywords holding '<' are skipped.
        if (keyword.isEmpty() || keyword.contains('<'))
            continue;
        const QByteArray k = matchCase ? keyword : keyword.toLower();
        if (done.contains(k))
            continue; // a repeated keyword is marked once
        done.append(k);
        // low is made again for each keyword because earlier keywords grew the text. Every insert
        // goes into both copies so their indexes stay the same.
        QByteArray low = matchCase ? text : text.toLower();
        const auto insert = [&](qsizetype at, const QByteArray &markup) {
            text.insert(at, markup);
            low.insert(at, markup);
        };
        bool inTag = false;
        const auto read = [&](qsizetype at) {
            if (low[at] == '<')
                inTag = true;
            else if (low[at] == '>')
                inTag = false;
        };
        // Skips `count` characters from `at`; they cannot begin a match but still open
        // and close tags.
        const auto skip = [&](qsizetype at, qsizetype count) {
            for (qsizetype j = at; j < at + count && j < low.size(); ++j)
                read(j);
            return at + count;
        };
        qsizetype i = 0;
        while (i < text.size() - 1) {
            const char c = low[i];
            const bool wasInTag = inTag;
            read(i);
            // A match never takes a character of a tag, its closing ">" included; a whole
            // word begins after its delimiter, which may close a tag.
            if (wholeWord ? !inTag : !wasInTag) {
                if (!wholeWord) {
                    // After wrapping, i jumps past the keyword and both pieces of markup, so the
                    // same text is not matched again.
                    if (low.mid(i, k.size()) == k) {
                        insert(i, start);
                        insert(i + start.size() + k.size(), kKeywordEnd);
                        i += start.size() + k.size() + kKeywordEnd.size();
                        continue;
                    }
                } else {
                    // For the keyword "cat" in "a cat sat", c is the space before it and
                    // low[after] is the space after it. A keyword that ends the text has no byte
                    // at after, so it is not matched.
                    const qsizetype after = i + 1 + k.size();
                    if ((c == ' ' || c == '>') && low.mid(i + 1, k.size()) == k && after < low.size()
                        && (low[after] == ' ' || low[after] == '<')) {
                        insert(i + 1, start);
                        insert(after + start.size(), kKeywordEnd);
                        // The two bytes after the end markup, the closing delimiter and the one
                        // after it, still update inTag but cannot begin a match, so the trailing
                        // space is not reused as the next word's leading delimiter.
                        i = skip(after + start.size() + kKeywordEnd.size(), 2);
                        continue;
                    }
                    // "&nbsp;" also counts as a leading delimiter, but only a space may follow the
                    // keyword, and seven bytes are skipped after the match.
                    const qsizetype afterNbsp = i + 6 + k.size();
                    if (low.mid(i, 6) == "&nbsp;" && low.mid(i + 6, k.size()) == k && afterNbsp < low.size()
                        && low[afterNbsp] == ' ') {
                        insert(i + 6, start);
                        insert(afterNbsp + start.size(), kKeywordEnd);
                        i = skip(afterNbsp + start.size() + kKeywordEnd.size(), 7);
                        continue;
                    }
                }
            }
            ++i;
        }
    }
    return text;
}

} // namespace reference
