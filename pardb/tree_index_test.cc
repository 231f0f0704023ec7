/*
 * Builds menu trees through TreeIndex::Insert and the static ParDatabase::InsertTreeNode and
 * compares the resulting child lists as short texts. The tree owns a node only once its insertion
 * succeeds: nodes expected to go in are mostly passed straight from new, while those expected to
 * be refused stay in a unique_ptr that frees them. An index keeps plain pointers to the nodes, so
 * all inserts must come before the root is freed.
 */
#include "pardb/tree_index.h"

#include <gtest/gtest.h>

#include <memory>

#include "pardb/par_database.h"

namespace pardb {

namespace {

// Children of `node` as "M<id>" / "P<id>" texts.
std::string Children(const TreeNode* node) {
  // Lists direct children only, in link order and separated by blanks; a node without children
  // gives "".
  std::string out;
  for (const TreeNode* c = node->m_pChild; c; c = c->m_pNext) {
    out +=
        (out.empty() ? "" : " ") + std::string(c->m_bMenu ? "M" : "P") + std::to_string(c->m_nId);
  }
  return out;
}

TEST(TreeIndexTest, AppendsAsLastChildAndRefusesDuplicates) {
  auto root = std::make_unique<TreeNode>(true, 0, 0);
  TreeIndex index(root.get());
  EXPECT_TRUE(index.Insert(new TreeNode(true, 5, 0), 0));
  EXPECT_TRUE(index.Insert(new TreeNode(false, 5, 0), 0));  // other kind, same id
  // Insert replaces the parent id 99 given here with 5, as checked below.
  EXPECT_TRUE(index.Insert(new TreeNode(false, 7, 99), 5));
  auto duplicate = std::make_unique<TreeNode>(false, 7, 0);
  // Menu 5 already holds parameter 7. A refused node is left untouched, so its parent pointer is
  // still null at the end.
  EXPECT_FALSE(index.Insert(duplicate.get(), 5));
  auto orphan = std::make_unique<TreeNode>(false, 8, 0);
  EXPECT_FALSE(index.Insert(orphan.get(), 42));
  auto under_parameter = std::make_unique<TreeNode>(false, 9, 0);
  EXPECT_FALSE(index.Insert(under_parameter.get(), 7));  // parameter 7 is no menu
  EXPECT_EQ(Children(root.get()), "M5 P5");
  const TreeNode* menu5 = root->m_pChild;
  EXPECT_EQ(Children(menu5), "P7");
  EXPECT_EQ(menu5->m_pChild->m_pParent, menu5);
  EXPECT_EQ(menu5->m_pChild->m_nParentId, 5);
  EXPECT_EQ(duplicate->m_pParent, nullptr);
}

TEST(TreeIndexTest, SharedMenuIdsGoToTheFirstInPreOrder) {
  // 0 ─ 1 ─ 3(a)
  //   └ 3(b)        3(a) comes first in pre-order although inserted later.
  auto root = std::make_unique<TreeNode>(true, 0, 0);
  TreeIndex index(root.get());
  ASSERT_TRUE(index.Insert(new TreeNode(true, 1, 0), 0));
  ASSERT_TRUE(index.Insert(new TreeNode(true, 3, 0), 0));
  ASSERT_TRUE(index.Insert(new TreeNode(true, 3, 0), 1));
  // Two menus now have id 3. Pre-order visits 0, 1, 3(a) and only then 3(b), so P10 lands under
  // 3(a).
  ASSERT_TRUE(index.Insert(new TreeNode(false, 10, 0), 3));
  EXPECT_EQ(Children(root->m_pChild->m_pChild), "P10");
  EXPECT_EQ(Children(root->m_pChild->m_pNext), "");
}

TEST(TreeIndexTest, ANewMenuEarlierInPreOrderTakesOverItsId) {
  // 0 ─ 1 ─ 3(c)      3(c) arrives last but precedes 3(a) and 3(b).
  //   ├ 2 ─ 3(a)
  //   └ 3(b)
  auto root = std::make_unique<TreeNode>(true, 0, 0);
  TreeIndex index(root.get());
  ASSERT_TRUE(index.Insert(new TreeNode(true, 1, 0), 0));
  ASSERT_TRUE(index.Insert(new TreeNode(true, 2, 0), 0));
  ASSERT_TRUE(index.Insert(new TreeNode(true, 3, 0), 2));
  ASSERT_TRUE(index.Insert(new TreeNode(true, 3, 0), 0));
  // With 3(a) and 3(b) present, this insert makes the index look up 3(a) and remember it as the
  // first menu 3.
  ASSERT_TRUE(index.Insert(new TreeNode(false, 10, 0), 3));
  // Indexing this menu discards the remembered 3(a); otherwise P11 would still go there instead of
  // under 3(c).
  ASSERT_TRUE(index.Insert(new TreeNode(true, 3, 0), 1));
  ASSERT_TRUE(index.Insert(new TreeNode(false, 11, 0), 3));
  const TreeNode* menu1 = root->m_pChild;
  const TreeNode* menu2 = menu1->m_pNext;
  EXPECT_EQ(Children(menu2->m_pChild), "P10");
  EXPECT_EQ(Children(menu1->m_pChild), "P11");
  EXPECT_EQ(Children(menu2->m_pNext), "");
}

TEST(TreeIndexTest, StaticInsertWorksOnAnExistingTree) {
  auto root = std::make_unique<TreeNode>(true, 0, 0);
  ASSERT_TRUE(ParDatabase::InsertTreeNode(new TreeNode(true, 2, 0), root.get(), 0));
  ASSERT_TRUE(ParDatabase::InsertTreeNode(new TreeNode(false, 4, 0), root.get(), 2));
  auto again = std::make_unique<TreeNode>(false, 4, 0);
  // Each call receives only the root, so the refusal must come from the links already in the tree.
  EXPECT_FALSE(ParDatabase::InsertTreeNode(again.get(), root.get(), 2));
  EXPECT_TRUE(ParDatabase::InsertTreeNode(new TreeNode(false, 6, 0), root.get(), 2));
  EXPECT_EQ(Children(root->m_pChild), "P4 P6");
}

TEST(TreeIndexTest, DuplicateCheckSeesChildrenLinkedByHand) {
  // 0 ─ 2 ─ P4, M4    linked by hand: no parent pointers set.
  auto root = std::make_unique<TreeNode>(true, 0, 0);
  // m_pLastChild stays null as well, so appending after menu 2 cannot rely on it.
  root->m_pChild = new TreeNode(true, 2, 0);
  root->m_pChild->m_pChild = new TreeNode(false, 4, 2);
  root->m_pChild->m_pChild->m_pNext = new TreeNode(true, 4, 2);
  struct Case {
    bool is_menu;
    int id;
    int parent_id;
    bool inserted;
  } cases[] = {
      {false, 4, 2, false},  // the hand-linked parameter 4
      {true, 4, 2, false},   // the hand-linked menu 4
      {true, 2, 0, false},   // menu 2 under the root
      {false, 2, 0, true},
      {false, 4, 0, true},   // same parameter, other menu
  };
  for (const Case& c : cases) {
    auto node = std::make_unique<TreeNode>(c.is_menu, c.id, 0);
    EXPECT_EQ(ParDatabase::InsertTreeNode(node.get(), root.get(), c.parent_id), c.inserted)
        << (c.is_menu ? "M" : "P") << c.id << " under " << c.parent_id;
    // The tree now owns the node, so the unique_ptr must let go or the node would be freed twice.
    if (c.inserted) node.release();
  }
  // The accepted nodes follow M2 in the order of the cases.
  EXPECT_EQ(Children(root.get()), "M2 P2 P4");
  EXPECT_EQ(Children(root->m_pChild), "P4 M4");
}

TEST(TreeIndexTest, DeepAndWideTreesAreFreedWithoutRecursion) {
  auto root = std::make_unique<TreeNode>(true, 0, 0);
  TreeIndex index(root.get());
  // Builds a chain 200000 levels deep: menu 1 under the root, menu 2 under menu 1, and so on.
  for (int id = 1; id <= 200000; ++id) ASSERT_TRUE(index.Insert(new TreeNode(true, id, 0), id - 1));
  // Adds 200000 siblings after menu 1. Parameter 1 is no duplicate of menu 1, because the kind is
  // part of the check.
  for (int id = 1; id <= 200000; ++id) ASSERT_TRUE(index.Insert(new TreeNode(false, id, 0), 0));
  root.reset();  // a recursive destructor would overflow the stack here
}

}  // namespace

}  // namespace pardb
