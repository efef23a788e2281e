/*
 * Builds and reads a compact tree. Nodes sit in one vector and point to their parent, siblings and
 * children by index. Texts and attribute values are appended to one byte pool and read back by
 * offset and length. Names are interned once, so each distinct name has one index. The parser may
 * call addNode, setName, setText, addAttribute and the linking methods in any order, then calls
 * finish once; documentOrder and orderOf give only what the last finish computed.
 */
#include "htmltree.h"

namespace pw::page {

// Scans the element's attribute run in order and compares each interned name as a string, so the
// first of two equal names wins; `value` is left as it was when the result is false.
bool HtmlTree::hasAttribute(NodeId element, std::string_view attribute, std::string_view *value) const
{
    const Node &n = m_nodes[element];
    for (std::uint32_t i = 0; i < n.attributeCount; ++i) {
        const Attribute &a = m_attributes[n.firstAttribute + i];
        if (m_names[a.name] == attribute) {
            if (value)
                *value = std::string_view(m_pool).substr(a.valueOffset, a.valueLength);
            return true;
        }
    }
    return false;
}

// The id is the vector index, and finish walks from index 0, so the first node added must be the
// document.
HtmlTree::NodeId HtmlTree::addNode(Kind kind)
{
    Node node;
    node.kind = kind;
    m_nodes.push_back(node);
    return NodeId(m_nodes.size() - 1);
}

// The lookup key borrows `name`'s bytes without copying, while the stored key is a deep copy
// because `name` need not outlive the call; pushing onto m_names first makes the new id equal to
// its index there.
std::uint32_t HtmlTree::intern(std::string_view name)
{
    const QByteArray key = QByteArray::fromRawData(name.data(), qsizetype(name.size()));
    const auto found = m_nameIds.constFind(key);
    if (found != m_nameIds.constEnd())
        return *found;
    m_names.emplace_back(name);
    const auto id = std::uint32_t(m_names.size() - 1);
    m_nameIds.insert(QByteArray(name.data(), qsizetype(name.size())), id);
    return id;
}

// The pool only grows, so offsets stay valid, but appending can reallocate the string and
// invalidate string_views read from it earlier.
std::uint32_t HtmlTree::addText(std::string_view text)
{
    const auto offset = std::uint32_t(m_pool.size());
    m_pool.append(text);
    return offset;
}

void HtmlTree::setName(NodeId element, std::string_view name, Namespace ns)
{
    m_nodes[element].name = intern(name);
    m_nodes[element].ns = ns;
}

// Each call appends the text again; text stored by an earlier call stays in the pool unused.
void HtmlTree::setText(NodeId node, std::string_view text)
{
    m_nodes[node].textOffset = addText(text);
    m_nodes[node].textLength = std::uint32_t(text.size());
}

void HtmlTree::addAttribute(NodeId element, std::string_view name, std::string_view value)
{
    Node &n = m_nodes[element];
    // An element's attributes stand together; one that gains an attribute later (a second
    // <html> or <body> tag adds to the first) has them moved to the end.
    if (n.attributeCount > 0 && n.firstAttribute + n.attributeCount != m_attributes.size()) {
        const std::uint32_t first = n.firstAttribute;
        n.firstAttribute = std::uint32_t(m_attributes.size());
        for (std::uint32_t i = 0; i < n.attributeCount; ++i)
            m_attributes.push_back(m_attributes[first + i]);
    }
    // A first attribute starts its run at the current end of m_attributes.
    if (n.attributeCount == 0)
        n.firstAttribute = std::uint32_t(m_attributes.size());
    Attribute a;
    a.name = intern(name);
    a.valueOffset = addText(value);
    a.valueLength = std::uint32_t(value.size());
    m_attributes.push_back(a);
    ++n.attributeCount;
}

// The child's links are overwritten and its old neighbours are not updated, so a node already in
// the tree has to be removed first.
void HtmlTree::append(NodeId parent, NodeId child)
{
    Node &p = m_nodes[parent];
    Node &c = m_nodes[child];
    c.parent = parent;
    c.previous = p.lastChild;
    c.next = kNone;
    if (p.lastChild != kNone)
        m_nodes[p.lastChild].next = child;
    else
        p.firstChild = child;
    p.lastChild = child;
}

// `before` must be a child of `parent`. The parent's lastChild never changes here, because the
// child always goes in front of an existing node.
void HtmlTree::insertBefore(NodeId parent, NodeId child, NodeId before)
{
    if (before == kNone) {
        append(parent, child);
        return;
    }
    Node &c = m_nodes[child];
    Node &b = m_nodes[before];
    c.parent = parent;
    c.next = before;
    c.previous = b.previous;
    if (b.previous != kNone)
        m_nodes[b.previous].next = child;
    else
        m_nodes[parent].firstChild = child;
    b.previous = child;
}

// A node that has no parent is left as it is. Its own children stay attached, so the whole subtree
// is detached.
void HtmlTree::remove(NodeId child)
{
    Node &c = m_nodes[child];
    if (c.parent == kNone)
        return;
    Node &p = m_nodes[c.parent];
    if (c.previous != kNone)
        m_nodes[c.previous].next = c.next;
    else
        p.firstChild = c.next;
    if (c.next != kNone)
        m_nodes[c.next].previous = c.previous;
    else
        p.lastChild = c.previous;
    c.parent = c.next = c.previous = kNone;
}

// Preorder walk. Example: document 0 > html 1 > head 2, body 3 gives 0, 1, 2, 3. After 3 there is
// no child and no next sibling, so the walk climbs to 1 and then to 0, whose parent kNone ends it.
// A node that cannot be reached from the document keeps order 0.
void HtmlTree::finish()
{
    m_order.clear();
    m_order.reserve(m_nodes.size());
    m_orderOf.assign(m_nodes.size(), 0);
    // Depth first without recursion: a page can nest deeper than a stack allows.
    NodeId id = kDocument;
    while (id != kNone) {
        m_orderOf[id] = std::uint32_t(m_order.size());
        m_order.push_back(id);
        const Node &n = m_nodes[id];
        if (n.firstChild != kNone) {
            id = n.firstChild;
            continue;
        }
        // Climbs until it reaches an ancestor with a next sibling, or passes the root.
        while (id != kNone && m_nodes[id].next == kNone)
            id = m_nodes[id].parent;
        if (id != kNone)
            id = m_nodes[id].next;
    }
}

} // namespace pw::page
