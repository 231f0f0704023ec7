#pragma once
// XML nodes and node lists as IDispatch objects that a host uses the way it
// uses the platform's XML DOM through late binding:
//   node list:  length, item(i), nextNode, reset
//   node:       nodeName, nodeType, nodeValue, text, xml, getAttribute(name),
//               attributes, childNodes, firstChild, lastChild, nextSibling,
//               previousSibling, parentNode, selectNodes(xpath),
//               selectSingleNode(xpath)
//   attributes: length, item(i), getNamedItem(name)
// Each object holds a share of the document, so it stays valid after the
// catalog that produced it has gone.

#include <ole2.h>
#include <windows.h>

#include "automation/xml_nodes.h"

namespace automation::com {

// New objects with one reference for the receiver; null for a null node or
// list, or when memory ran out.
IDispatch* NewNodeObject(const Node& node);
IDispatch* NewNodeListObject(const NodeList& list);

}  // namespace automation::com
