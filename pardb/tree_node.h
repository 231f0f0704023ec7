// Menu and supervisor-page trees. A node owns its first child and its next
// sibling; children are kept in insertion order.
#pragma once

namespace pardb {

struct TreeNode {
  TreeNode() = default;
  TreeNode(bool is_menu, int id, int parent_id)
      : m_bMenu(is_menu), m_nId(id), m_nParentId(parent_id) {}
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;
  // Frees the children and the following siblings without recursion, so a
  // long sibling list or a deep chain cannot exhaust the stack.
  ~TreeNode();

  TreeNode* m_pNext = nullptr;    // next sibling (owned)
  TreeNode* m_pParent = nullptr;  // not owned
  TreeNode* m_pChild = nullptr;   // first child (owned)
  bool m_bMenu = false;           // a menu (or page) node; else a parameter node
  int m_nId = 0;                  // menu or page id, or a parameter's ipa
  int m_nParentId = 0;

  // The last child, so appending does not walk the sibling list.
  TreeNode* m_pLastChild = nullptr;
};

}  // namespace pardb
