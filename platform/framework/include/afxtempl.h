// The framework's templated array: a growable array of values, indexed from 0. Indexes outside
// the array end the program with a message (the platform's debug check), except where a member
// grows the array (SetAtGrow, InsertAt).
#pragma once

#include <afx.h>

#include <algorithm>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    int GetSize() const { return static_cast<int>(m_elements.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_elements.empty(); }

    // New elements are default-constructed; nGrowBy is a capacity hint.
    void SetSize(int nNewSize, int nGrowBy = -1) {
        if (nNewSize < 0)
            afximpl::FailIndex("CArray::SetSize", nNewSize, GetSize());
        if (nGrowBy > 0 && static_cast<size_t>(nNewSize) > m_elements.capacity())
            m_elements.reserve(std::max(static_cast<size_t>(nNewSize), m_elements.size() + nGrowBy));
        m_elements.resize(nNewSize);
    }
    void FreeExtra() { m_elements.shrink_to_fit(); }
    void RemoveAll() { m_elements.clear(); }

    const TYPE& GetAt(int nIndex) const { return m_elements[Checked(nIndex, "CArray::GetAt")]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_elements[Checked(nIndex, "CArray::SetAt")] = newElement; }
    TYPE& ElementAt(int nIndex) { return m_elements[Checked(nIndex, "CArray::ElementAt")]; }
    const TYPE& operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }
    const TYPE* GetData() const { return m_elements.data(); }
    TYPE* GetData() { return m_elements.data(); }

    // Sets element nIndex, growing the array to nIndex + 1 elements when needed.
    void SetAtGrow(int nIndex, ARG_TYPE newElement) {
        if (nIndex < 0)
            afximpl::FailIndex("CArray::SetAtGrow", nIndex, GetSize());
        TYPE copy(newElement);
        if (nIndex >= GetSize())
            m_elements.resize(nIndex + 1);
        m_elements[nIndex] = std::move(copy);
    }
    // Appends; returns the new element's index.
    int Add(ARG_TYPE newElement) {
        m_elements.push_back(newElement);
        return GetSize() - 1;
    }
    // Appends the elements of src; returns the index of the first of them.
    int Append(const CArray& src) {
        int first = GetSize();
        std::vector<TYPE> copy(src.m_elements);
        m_elements.insert(m_elements.end(), copy.begin(), copy.end());
        return first;
    }
    void Copy(const CArray& src) {
        if (&src != this)
            m_elements = src.m_elements;
    }

    // Inserts nCount copies at nIndex; an index beyond the end grows the array first.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1) {
        if (nIndex < 0 || nCount < 0)
            afximpl::FailIndex("CArray::InsertAt", nIndex, GetSize());
        TYPE copy(newElement);
        if (nIndex > GetSize())
            m_elements.resize(nIndex);
        m_elements.insert(m_elements.begin() + nIndex, nCount, copy);
    }
    void InsertAt(int nStartIndex, CArray* pNewArray) {
        if (nStartIndex < 0)
            afximpl::FailIndex("CArray::InsertAt", nStartIndex, GetSize());
        std::vector<TYPE> copy(pNewArray->m_elements);
        if (nStartIndex > GetSize())
            m_elements.resize(nStartIndex);
        m_elements.insert(m_elements.begin() + nStartIndex, copy.begin(), copy.end());
    }
    // Removes nCount elements from nIndex; the range must lie inside the array.
    void RemoveAt(int nIndex, int nCount = 1) {
        if (nIndex < 0 || nCount < 0 || nIndex > GetSize() - nCount)
            afximpl::FailIndex("CArray::RemoveAt", nIndex, GetSize());
        m_elements.erase(m_elements.begin() + nIndex, m_elements.begin() + nIndex + nCount);
    }

private:
    size_t Checked(int nIndex, const char* where) const {
        if (nIndex < 0 || nIndex >= GetSize())
            afximpl::FailIndex(where, nIndex, GetSize());
        return static_cast<size_t>(nIndex);
    }

    std::vector<TYPE> m_elements;
};
