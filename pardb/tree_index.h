// Insertion into a menu or page tree with indexes, so that building a tree
// of n nodes costs about n steps instead of n * n: menu nodes by id, and the
// (id, kind) pairs present under each node for the duplicate-child check.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pardb/tree_node.h"

class TreeIndex {
 public:
  // Indexes every node of `root` (and of its siblings).
  explicit TreeIndex(TreeNode* root);

  // Inserts `node` (with its children, not its siblings) as the last child of
  // the first menu node in pre-order whose id is `parentId`, and sets its
  // parent and parent id. False, leaving `node` untouched, when there is no
  // such menu node or that node already has a child of the same id and kind.
  bool Insert(TreeNode* node, int parentId);

 private:
  struct ChildKey {
    const TreeNode* parent;
    int id;
    bool menu;
    bool operator==(const ChildKey&) const = default;
  };
  struct ChildKeyHash {
    size_t operator()(const ChildKey& k) const;
  };

  void IndexSubtree(TreeNode* node, bool withSiblings);
  TreeNode* FirstMenuInPreOrder(int id) const;

  TreeNode* m_pRoot;
  std::unordered_map<int, std::vector<TreeNode*>> m_menusById;
  std::unordered_set<ChildKey, ChildKeyHash> m_children;
};
