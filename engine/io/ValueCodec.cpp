/*
 * Turns a Value tree into a flat run of bytes and back. The output is three header bytes, then a
 * tag byte per value followed by its payload, if it has one, with the children of lists and maps
 * written in line. put() walks the tree recursively and appends to one buffer. Reader::value()
 * mirrors it case by case, moving one cursor forward and drawing on one memory budget for the
 * whole decode, so a change to a tag or payload has to be made on both sides. deepCopy() runs the
 * two back to back.
 */
#include "engine/io/ValueCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint8_t kMagic0 = 'V';
constexpr std::uint8_t kMagic1 = 'B';
constexpr std::uint8_t kVersion = 1;

// These numbers are part of the stored format: renumbering one makes bytes written earlier decode
// as something else. A boolean is spread over two tags and has no payload.
enum Tag : std::uint8_t {
    kNull = 0,
    kFalse = 1,
    kTrue = 2,
    kInt = 3,
    kDouble = 4,
    kText = 5,
    kList = 6,
    kMap = 7,
    kBytes = 8,
};

// Writes seven bits per byte, lowest first, with the top bit set on every byte but the last. 300
// gives 0xAC 0x02: its low seven bits are 0x2C, marked as continued, and the remaining 2 ends the
// loop.
void putVarint(Bytes& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

void putRaw(Bytes& out, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + n);
}

bool put(Bytes& out, const Value& v, int depth) {
    // The root is at depth 0, so a value inside 256 containers still passes and one inside 257
    // does not. On failure the buffer keeps what was already appended, and encode() drops it.
    if (depth > ValueCodec::kMaxDepth) return false;
    switch (v.kind()) {
        case Value::Kind::Null:
            out.push_back(kNull);
            return true;
        case Value::Kind::Bool:
            out.push_back(v.asBool() ? kTrue : kFalse);
            return true;
        case Value::Kind::Int: {
            // Zigzag keeps small negative numbers short.
            auto i = static_cast<std::uint64_t>(v.asInt());
            out.push_back(kInt);
            // The shift is done on the unsigned copy, where losing the top bit is well defined. 3
            // becomes 6 and -3 becomes 5, so the lowest bit carries the sign.
            putVarint(out, (i << 1) ^ (v.asInt() < 0 ? ~std::uint64_t{0} : 0));
            return true;
        }
        case Value::Kind::Double: {
            auto bits = std::bit_cast<std::uint64_t>(v.asDouble());
            out.push_back(kDouble);
            // Lowest byte first whatever the host's own byte order, so the bytes can move between
            // machines. 1.0 is written as six zero bytes, then 0xF0 0x3F.
            for (int b = 0; b < 8; ++b) out.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
            return true;
        }
        case Value::Kind::Text:
            out.push_back(kText);
            putVarint(out, v.asText().size());
            putRaw(out, v.asText().data(), v.asText().size());
            return true;
        case Value::Kind::List:
            out.push_back(kList);
            putVarint(out, v.asList().size());
            for (const auto& item : v.asList())
                if (!put(out, item, depth + 1)) return false;
            return true;
        case Value::Kind::Map:
            out.push_back(kMap);
            putVarint(out, v.asMap().size());
            for (const auto& [key, item] : v.asMap()) {
                putVarint(out, key.size());
                putRaw(out, key.data(), key.size());
                if (!put(out, item, depth + 1)) return false;
            }
            return true;
        case Value::Kind::Bytes:
            out.push_back(kBytes);
            putVarint(out, v.asBytes().size());
            putRaw(out, v.asBytes().data(), v.asBytes().size());
            return true;
    }
    return false;
}

// Rough heap cost of one map entry besides its key's and value's own: the tree node.
constexpr std::size_t kMapNodeCost = sizeof(std::string) + sizeof(Value) + 4 * sizeof(void*);

// A forward-only cursor over the input. A failed read may already have moved the cursor or written
// part of its result, so a false return has to end the whole decode.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in)
        : in_(in), budget_(in.size() * ValueCodec::kMemoryPerInputByte + ValueCodec::kMemoryAllowance) {}

    // Counts memory the decoded value is about to take; false once over the budget.
    bool charge(std::size_t bytes) {
        // Comparing before subtracting keeps the unsigned budget from wrapping. Charges are not
        // given back, so the budget covers the decode as a whole.
        if (bytes > budget_) return false;
        budget_ -= bytes;
        return true;
    }

    bool atEnd() const { return pos_ == in_.size(); }
    std::size_t left() const { return in_.size() - pos_; }

    bool byte(std::uint8_t& b) {
        if (atEnd()) return false;
        b = in_[pos_++];
        return true;
    }

    bool varint(std::uint64_t& v) {
        v = 0;
        // Ten bytes at most, at shifts 0 to 63. The limit on the tenth also rules out its
        // continuation bit, so no number runs on past it.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b;
            if (!byte(b)) return false;
            // The tenth byte may only carry the top bit.
            if (shift == 63 && b > 1) return false;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }

    // A length that must fit in what is left, each unit taking at least `unit` bytes.
    bool length(std::size_t& n, std::size_t unit = 1) {
        std::uint64_t v;
        // Dividing what is left, instead of multiplying v, cannot overflow. With 7 bytes left and
        // a unit of 2, a count of 3 passes and 4 is refused.
        if (!varint(v) || v > left() / unit) return false;
        n = static_cast<std::size_t>(v);
        return true;
    }

    bool take(std::size_t n, const std::uint8_t*& p) {
        if (n > left()) return false;
        p = in_.data() + pos_;
        pos_ += n;
        return true;
    }

    bool value(Value& out, int depth) {
        if (depth > ValueCodec::kMaxDepth) return false;
        std::uint8_t tag;
        if (!byte(tag)) return false;
        switch (tag) {
            case kNull:
                out = Value();
                return true;
            case kFalse:
                out = Value(false);
                return true;
            case kTrue:
                out = Value(true);
                return true;
            case kInt: {
                std::uint64_t z;
                if (!varint(z)) return false;
                // Undoes the zigzag: ~(z & 1) + 1 is 0 for an even z and all ones for an odd one.
                // z = 5 gives 2 ^ all ones, which is -3.
                out = Value(static_cast<long long>((z >> 1) ^ (~(z & 1) + 1)));
                return true;
            }
            case kDouble: {
                const std::uint8_t* p;
                if (!take(8, p)) return false;
                std::uint64_t bits = 0;
                for (int b = 0; b < 8; ++b) bits |= static_cast<std::uint64_t>(p[b]) << (8 * b);
                out = Value(std::bit_cast<double>(bits));
                return true;
            }
            case kText: {
                std::size_t n;
                const std::uint8_t* p;
                if (!length(n) || !take(n, p) || !charge(n)) return false;
                out = Value(std::string(reinterpret_cast<const char*>(p), n));
                return true;
            }
            case kBytes: {
                std::size_t n;
                const std::uint8_t* p;
                if (!length(n) || !take(n, p) || !charge(n)) return false;
                out = Value(Bytes(p, p + n));
                return true;
            }
            case kList: {
                std::size_t n;
                // Every element takes a whole Value, whatever it holds: counted before reserving.
                if (!length(n) || !charge(n * sizeof(Value))) return false;
                ValueList list;
                list.reserve(n);
                for (std::size_t i = 0; i < n; ++i) {
                    // Decoded in place, into the Value already charged for above; the nested call
                    // charges for the text, bytes or children it holds.
                    list.emplace_back();
                    if (!value(list.back(), depth + 1)) return false;
                }
                out = Value(std::move(list));
                return true;
            }
            case kMap: {
                std::size_t n;
                // Each entry is at least a key length and a tag.
                if (!length(n, 2)) return false;
                ValueMap map;
                for (std::size_t i = 0; i < n; ++i) {
                    std::size_t kn;
                    const std::uint8_t* kp;
                    // Nothing is reserved for a map, so each entry is charged on its own, just
                    // before its node is made.
                    if (!length(kn) || !take(kn, kp) || !charge(kMapNodeCost + kn)) return false;
                    auto [it, fresh] = map.emplace(std::string(reinterpret_cast<const char*>(kp), kn), Value());
                    // A repeated key fails the decode instead of letting the first or last entry
                    // win.
                    if (!fresh) return false;
                    if (!value(it->second, depth + 1)) return false;
                }
                out = Value(std::move(map));
                return true;
            }
            default:
                return false;
        }
    }

private:
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    std::size_t budget_;
};

}  // namespace

std::optional<Bytes> ValueCodec::encode(const Value& value) {
    Bytes out{kMagic0, kMagic1, kVersion};
    if (!put(out, value, 0)) return std::nullopt;
    return out;
}

std::optional<Value> ValueCodec::decode(std::span<const std::uint8_t> bytes) {
    // Checked before the Reader is built, so its budget is at most 4 * 32 MiB + 4 MiB = 132 MiB.
    if (bytes.size() > kMaxInput) return std::nullopt;
    Reader r(bytes);
    std::uint8_t m0, m1, version;
    if (!r.byte(m0) || !r.byte(m1) || !r.byte(version)) return std::nullopt;
    if (m0 != kMagic0 || m1 != kMagic1 || version != kVersion) return std::nullopt;
    Value v;
    // Bytes left over after the root value make the whole input invalid.
    if (!r.value(v, 0) || !r.atEnd()) return std::nullopt;
    return v;
}

Value deepCopy(const Value& value) {
    // encode() gives nothing for too deep a value, decode() for input past its size or memory
    // limit. In both cases the last line falls back to Value's own copy constructor.
    if (auto bytes = ValueCodec::encode(value))
        if (auto copy = ValueCodec::decode(*bytes)) return std::move(*copy);
    return value;
}

}  // namespace engine
