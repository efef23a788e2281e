/*
 * Builds the highlighter's markup strings and, through MarkedText, a marked copy of a text: each
 * insert copies the source bytes up to its position and then the markup, and finish copies the
 * rest. Positions must not go backwards, and finish comes last. The source is held by reference,
 * so it must outlive the MarkedText.
 */
#include "highlightmarkup.h"

#include <QtGlobal>

namespace pw::server {

QByteArray frameStart(QByteArrayView colour)
{
    return "<table bgcolor=\"" + colour.toByteArray() + "\" border=\"3\"><tr><td>";
}

QByteArray keywordStart(QByteArrayView colour)
{
    return "<font color=\"" + colour.toByteArray() + "\"><b>";
}

MarkedText::MarkedText(const QByteArray &source, MarkupSpans *spans, QByteArray *spare)
    : m_source(source)
    , m_spans(spans)
    , m_spare(spare)
{
}

void MarkedText::insert(qsizetype at, QByteArrayView markup)
{
    Q_ASSERT(at >= m_copied && at <= m_source.size());
    if (!m_started) {
        // The spare's buffer is taken only when no other array shares it; resize(0) keeps its
        // capacity.
        if (m_spare && m_spare->isDetached()) {
            m_out = std::move(*m_spare);
            m_out.resize(0);
        }
        // Room for the text and a modest amount of markup; appending grows it if needed.
        m_out.reserve(m_source.size() + m_source.size() / 16 + 256);
        m_started = true;
    }
    m_out.append(QByteArrayView(m_source).sliced(m_copied, at - m_copied));
    m_copied = at;
    // The span offset is the result's size before the markup goes in, so it points at the markup's
    // first byte in the result.
    if (m_spans)
        m_spans->append({m_out.size(), markup.size()});
    m_out.append(markup);
}

QByteArray MarkedText::finish()
{
    // With no insertion, the source itself is returned, shared and not copied.
    if (!m_started)
        return m_source;
    m_out.append(QByteArrayView(m_source).sliced(m_copied));
    m_copied = m_source.size();
    return std::move(m_out);
}

} // namespace pw::server
