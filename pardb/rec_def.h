// A section over record structure T: the records in file order, a current
// record that the loader fills field by field, and the field table binding.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/large_array_allocator.h"
#include "outside/memo_db.h"
#include "outside/rec_def_intf.h"

namespace pardb {

// The records of one section, in file order.
template <typename T>
using RecordArray = std::vector<T, base::LargeArrayAllocator<T>>;

template <typename T>
class CRecDef : public outside::CRecDefIntf {
  static_assert(std::is_trivially_copyable_v<T>, "records are copied bytewise");

 public:
  CRecDef() { Clean(); }

  // Binds the field table and sets both field counts to `n`.
  void Init(const outside::MEMODB_REC* table, int n) {
    m_memo.Init(table, n);
    m_nFields = n;
    m_nRqFields = n;
  }

  void* RecPtr(int i) override { return InRange(i) ? &m_recs[i] : nullptr; }
  bool SetField(int i, std::string_view text, std::string* reason) override {
    return m_memo.SetField(text, &m_cur, i, m_bUtf8, reason);
  }
  int SetRec(int i) override {
    if (!InRange(i)) return 0;
    m_cur = m_recs[i];
    return 1;
  }
  outside::MemoDbType FieldType(int i) const override { return m_memo.FieldType(i); }
  std::string GetField(int i) const override { return m_memo.GetString(&m_cur, i); }
  int NumRecs() const override { return static_cast<int>(m_recs.size()); }
  void AddRec() override { m_recs.push_back(m_cur); }
  void Clean() override { std::memset(static_cast<void*>(&m_cur), 0, sizeof(T)); }
  std::string FieldName(int i) const override { return m_memo.FieldName(i); }
  void Reserve(int n) override {
    if (n > 0) m_recs.reserve(m_recs.size() + static_cast<size_t>(n));
  }

  // The growable-array part.
  int GetSize() const { return NumRecs(); }
  void SetSize(int n) { m_recs.resize(n > 0 ? n : 0, Zero()); }
  int Add(const T& rec) {
    m_recs.push_back(rec);
    return NumRecs() - 1;
  }
  // Also gives the memory back: records moved elsewhere (the variables, into
  // the parameter list) would otherwise keep it for the life of the database.
  void RemoveAll() { RecordArray<T>().swap(m_recs); }
  void Append(const CRecDef& other) {
    m_recs.reserve(m_recs.size() + other.m_recs.size());
    m_recs.insert(m_recs.end(), other.m_recs.begin(), other.m_recs.end());
  }
  void Copy(const CRecDef& other) { m_recs = other.m_recs; }
  T& operator[](int i) { return m_recs[i]; }
  const T& operator[](int i) const { return m_recs[i]; }
  RecordArray<T>& Records() { return m_recs; }
  const RecordArray<T>& Records() const { return m_recs; }

  T& Current() { return m_cur; }
  const T& Current() const { return m_cur; }

 private:
  bool InRange(int i) const { return i >= 0 && i < NumRecs(); }
  static T Zero() {
    T t;
    std::memset(static_cast<void*>(&t), 0, sizeof(T));
    return t;
  }

  RecordArray<T> m_recs;
  T m_cur;
  outside::CMemoDb m_memo;
};

}  // namespace pardb
