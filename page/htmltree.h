#pragma once

#include <QByteArrayView>
#include <QHash>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pw::page {

// The tree a browser builds from a page, kept compact: the nodes in one array, the texts
// in one pool, element and attribute names interned. Built once by the parser, never
// changed after.
//
// Element names are as the HTML parsing algorithm gives them: lower case for HTML
// elements, as the algorithm adjusts them for SVG and MathML ones ("foreignObject").
// Attribute names likewise. Texts are UTF-8, character references decoded, a byte that
// starts no UTF-8 character read as U+FFFD.
class HtmlTree
{
public:
    using NodeId = std::uint32_t;
    static constexpr NodeId kNone = 0xFFFFFFFFu;
    static constexpr NodeId kDocument = 0;

    enum class Kind : std::uint8_t { Document, Element, Text, Comment };
    enum class Namespace : std::uint8_t { Html, Svg, MathMl };

    struct Node
    {
        Kind kind = Kind::Document;
        Namespace ns = Namespace::Html;
        NodeId parent = kNone;
        NodeId firstChild = kNone;
        NodeId lastChild = kNone;
        NodeId next = kNone;
        NodeId previous = kNone;
        std::uint32_t name = 0; // element: index of the interned name
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributeCount = 0;
        std::uint32_t textOffset = 0; // text and comment: their text in the pool
        std::uint32_t textLength = 0;
        // The bytes of the input the node came from: an element from the "<" of its start
        // tag to the ">" of its end tag, or as far as its content goes where a tag was
        // implied; a text or comment its own characters. Empty for a node that has none
        // in the input (an element the parser put in, with nothing inside).
        std::uint32_t sourceBegin = 0;
        std::uint32_t sourceEnd = 0;
    };

    struct Attribute
    {
        std::uint32_t name = 0;
        std::uint32_t valueOffset = 0;
        std::uint32_t valueLength = 0;
    };

    // Parses a page as browsers do (the HTML parsing algorithm).
    static HtmlTree parse(QByteArrayView html);

    std::size_t size() const { return m_nodes.size(); }
    const Node &node(NodeId id) const { return m_nodes[id]; }
    std::string_view name(NodeId element) const { return m_names[m_nodes[element].name]; }
    std::string_view text(NodeId id) const
    {
        return std::string_view(m_pool).substr(m_nodes[id].textOffset, m_nodes[id].textLength);
    }
    std::uint32_t attributeCount(NodeId element) const { return m_nodes[element].attributeCount; }
    std::string_view attributeName(NodeId element, std::uint32_t i) const
    {
        return m_names[m_attributes[m_nodes[element].firstAttribute + i].name];
    }
    std::string_view attributeValue(NodeId element, std::uint32_t i) const
    {
        const Attribute &a = m_attributes[m_nodes[element].firstAttribute + i];
        return std::string_view(m_pool).substr(a.valueOffset, a.valueLength);
    }
    // Whether the element has the attribute `attribute` (as the tree names it), and its value.
    bool hasAttribute(NodeId element, std::string_view attribute, std::string_view *value = nullptr) const;
    bool isElement(NodeId id, std::string_view elementName) const
    {
        return m_nodes[id].kind == Kind::Element && m_nodes[id].ns == Namespace::Html && name(id) == elementName;
    }

    // The nodes in document order: a node before its children, children in order.
    const std::vector<NodeId> &documentOrder() const { return m_order; }
    // A node's place in document order.
    std::uint32_t orderOf(NodeId id) const { return m_orderOf[id]; }

    // Building, for the parser.
    NodeId addNode(Kind kind);
    std::uint32_t intern(std::string_view name);
    std::uint32_t addText(std::string_view text);
    void setName(NodeId element, std::string_view name, Namespace ns);
    void setText(NodeId node, std::string_view text);
    void addAttribute(NodeId element, std::string_view name, std::string_view value);
    void append(NodeId parent, NodeId child);
    void insertBefore(NodeId parent, NodeId child, NodeId before);
    void remove(NodeId child);
    Node &mutableNode(NodeId id) { return m_nodes[id]; }
    // Once the tree is whole: document order.
    void finish();

private:
    std::vector<Node> m_nodes;
    std::vector<Attribute> m_attributes;
    std::string m_pool;
    std::vector<std::string> m_names;
    QHash<QByteArray, std::uint32_t> m_nameIds;
    std::vector<NodeId> m_order;
    std::vector<std::uint32_t> m_orderOf;
};

} // namespace pw::page
