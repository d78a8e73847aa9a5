/*
 * Turns a game in progress into one line of JSON and back. writeGameSnapshot prints the cards
 * record through a bounded TextWriter. In the other direction readGameSnapshot parses the text
 * into wide integers, checks the board, then the turn, then the draws count, and fills a
 * GameSnapshot once all of that holds; dealKeptCards then lays it over a freshly dealt record. The
 * checks must stay in that order, since the later ones index arrays and halve sums on the strength
 * of what the board check established.
 */
#include "game/gameSnapshot.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/allocMeltCardsData.h"
#include "game/boardGeometry.h"

namespace {

// Appends to the text, bounded; a text that would not fit is no snapshot at all.
class TextWriter {
public:
    explicit TextWriter(SnapshotText* text) : text_(text) { (*text_)[0] = '\0'; }

    // The attribute lets the compiler check arguments against the format; the numbers are 2 and 3
    // because the hidden this pointer counts as argument 1. Once one piece has failed to fit,
    // later ones are dropped, so the text never has a gap in its middle.
    void append(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!fits_) {
            return;
        }
        std::va_list arguments;
        va_start(arguments, format);
        const int written =
            std::vsnprintf(text_->data() + used_, text_->size() - used_, format, arguments);
        va_end(arguments);
        // vsnprintf returns the length it wanted, without the terminator, hence the strict
        // comparison: with 10 bytes left, 9 characters fit and 10 do not.
        fits_ = written >= 0 && static_cast<std::size_t>(written) < text_->size() - used_;
        used_ += fits_ ? static_cast<std::size_t>(written) : 0;
    }
    bool fits() const { return fits_; }

private:
    SnapshotText* text_;
    std::size_t used_ = 0;
    bool fits_ = true;
};

// Reads the one shape the writer gives, white space aside: anything else is not a snapshot.
class TextReader {
public:
    explicit TextReader(const char* text) : at_(text) {}

    // Moves past the expected text when it is there. On a mismatch only white space has been
    // consumed, so the caller may try something else at the same place, as list does with "]".
    // strncmp stops at the terminator, so a short text is not overrun.
    bool literal(const char* expected) {
        skipSpace();
        const std::size_t length = std::strlen(expected);
        if (std::strncmp(at_, expected, length) != 0) {
            return false;
        }
        at_ += length;
        return true;
    }
    // The name is passed with its JSON quotes. The leading comma is part of the field, which is
    // why the first field, the format, is read without this method.
    bool field(const char* name, std::int64_t* value) {
        return literal(",") && literal(name) && literal(":") && integer(value);
    }
    bool integer(std::int64_t* value) {
        skipSpace();
        const bool negative = *at_ == '-';
        at_ += negative ? 1 : 0;
        std::int64_t magnitude = 0;
        std::size_t digits = 0;
        // Twelve digits hold any count a field may have, and cannot overflow.
        while (std::isdigit(static_cast<unsigned char>(*at_)) && digits < 12) {
            magnitude = 10 * magnitude + (*at_++ - '0');
            ++digits;
        }
        *value = negative ? -magnitude : magnitude;
        // Refuses a lone minus sign and a thirteenth digit. A fraction such as 1.5 reads as 1 here
        // and is refused by the next literal, which finds a point instead of a comma or bracket.
        return digits > 0 && !std::isdigit(static_cast<unsigned char>(*at_));
    }
    // A list of integers, of which the first kMostPositions are kept; `count` says how many the
    // text held, or one more than that for any longer list.
    bool list(std::array<std::int64_t, kMostPositions>* values, std::size_t* count) {
        *count = 0;
        if (!literal("[")) {
            return false;
        }
        if (literal("]")) {
            return true;
        }
        // A number must follow each comma, so "[1,]" fails while "[]" was already accepted above
        // as an empty list.
        do {
            std::int64_t value = 0;
            if (!integer(&value)) {
                return false;
            }
            if (*count < values->size()) {
                (*values)[*count] = value;
            }
            // Past any board's length the count stops, one over: the length check says so.
            *count += *count <= values->size() ? 1 : 0;
        } while (literal(","));
        return literal("]");
    }
    bool atEnd() {
        skipSpace();
        return *at_ == '\0';
    }

private:
    void skipSpace() {
        while (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t') {
            ++at_;
        }
    }

    const char* at_;
};

// The values as read, in 64 bits, so that negative or oversized numbers survive to be refused
// instead of wrapping into range when narrowed.
struct SnapshotFields {
    std::int64_t format;
    std::int64_t pairs;
    std::int64_t draws;
    std::int64_t state;
    std::int64_t first;
    std::int64_t second;
    std::int64_t message;
    std::array<std::int64_t, kMostPositions> faces;
    std::size_t facesCount;
    std::array<std::int64_t, kMostPositions> removed;
    std::size_t removedCount;
};

// The format first: another format's fields need not be these.
bool parseFields(const char* text, SnapshotFields* fields, const char** why) {
    // Fields are read in exactly the order writeGameSnapshot prints them; the two have to change
    // together, along with kSnapshotFormat.
    TextReader reader(text);
    *why = "not a snapshot of a game";
    if (!reader.literal("{") || !reader.literal("\"format\"") || !reader.literal(":") ||
        !reader.integer(&fields->format)) {
        return false;
    }
    if (fields->format != kSnapshotFormat) {
        *why = "a format this build does not know";
        return false;
    }
    return reader.field("\"pairs\"", &fields->pairs) && reader.field("\"draws\"", &fields->draws) &&
           reader.field("\"state\"", &fields->state) && reader.field("\"first\"", &fields->first) &&
           reader.field("\"second\"", &fields->second) &&
           reader.field("\"message\"", &fields->message) && reader.literal(",") &&
           reader.literal("\"faces\"") && reader.literal(":") &&
           reader.list(&fields->faces, &fields->facesCount) && reader.literal(",") &&
           reader.literal("\"removed\"") && reader.literal(":") &&
           reader.list(&fields->removed, &fields->removedCount) && reader.literal("}") &&
           reader.atEnd();
}

// Establishes what the later checks rely on: pairs lies within 1 to 63, both lists are 2 * pairs
// long, every face number is a valid index, and the emptied places come in twos.
bool isBoardSound(const SnapshotFields& fields, const char** why) {
    if (fields.pairs < kPairsPerRow || fields.pairs > kMostPairs ||
        fields.pairs % kPairsPerRow != 0) {
        *why = "a board size the game does not deal";
        return false;
    }
    // Computed after the range check, so it is at most 126 and the loops stay inside the arrays. A
    // list too long to store reports a count of 127, which can't match.
    const auto positions = static_cast<std::size_t>(2 * fields.pairs);
    if (fields.facesCount != positions || fields.removedCount != positions) {
        *why = "a board of the wrong length";
        return false;
    }
    std::array<std::int32_t, kMostPairs> dealt{};
    for (std::size_t i = 0; i < positions; ++i) {
        if (fields.faces[i] < 0 || fields.faces[i] >= fields.pairs) {
            *why = "a face that is not dealt twice";
            return false;
        }
        // The face was checked just above because it serves as an index here.
        ++dealt[static_cast<std::size_t>(fields.faces[i])];
    }
    for (std::int64_t face = 0; face < fields.pairs; ++face) {
        if (dealt[static_cast<std::size_t>(face)] != 2) {
            *why = "a face that is not dealt twice";
            return false;
        }
    }
    // A pair leaves the board together: each face is emptied at both its places or at neither.
    std::array<std::int32_t, kMostPairs> emptied{};
    for (std::size_t i = 0; i < positions; ++i) {
        if (fields.removed[i] != 0 && fields.removed[i] != 1) {
            *why = "a place neither on the board nor emptied";
            return false;
        }
        // Each sum ends at 0, 1 or 2, since a face has exactly two places and each adds 0 or 1; a
        // sum of 1 means half a pair is missing.
        emptied[static_cast<std::size_t>(fields.faces[i])] +=
            static_cast<std::int32_t>(fields.removed[i]);
    }
    for (std::int64_t face = 0; face < fields.pairs; ++face) {
        if (emptied[static_cast<std::size_t>(face)] == 1) {
            *why = "an emptied place whose pair is still there";
            return false;
        }
    }
    return true;
}

// The index is compared before it is used to look into removed, and the marker for no card, 2 *
// pairs, counts as off the board.
bool isOnTheBoard(const SnapshotFields& fields, std::int64_t index) {
    return index >= 0 && index < 2 * fields.pairs &&
           fields.removed[static_cast<std::size_t>(index)] == 0;
}

bool isTurnSound(const SnapshotFields& fields, const char** why) {
    // The same marker as noCardFor gives: with 6 pairs the places are 0 to 11 and 12 means no
    // card.
    const std::int64_t noCard = 2 * fields.pairs;
    bool sound = false;
    // Each state fixes which cards may be face up: none, the first alone, or two different ones,
    // and a face-up card must still be on the board.
    switch (fields.state) {
        case static_cast<std::int64_t>(PickState::WAITING_FIRST_CARD):
            sound = fields.first == noCard && fields.second == noCard;
            break;
        case static_cast<std::int64_t>(PickState::WAITING_SECOND_CARD):
            sound = isOnTheBoard(fields, fields.first) && fields.second == noCard;
            break;
        case static_cast<std::int64_t>(PickState::TWO_CARDS_REVEALED):
            sound = isOnTheBoard(fields, fields.first) && isOnTheBoard(fields, fields.second) &&
                    fields.first != fields.second;
            break;
        default:
            break;  // a finished game is never kept
    }
    if (!sound) {
        *why = "cards face up that the turn cannot have";
        return false;
    }
    if (fields.message != static_cast<std::int64_t>(MessageKind::MESSAGE_NONE) &&
        fields.message != static_cast<std::int64_t>(MessageKind::MESSAGE_WHAT_A_PITY) &&
        fields.message != static_cast<std::int64_t>(MessageKind::MESSAGE_WELL_DONE)) {
        *why = "a verdict the game cannot show";
        return false;
    }
    return true;
}

// Every pair found took a draw, and so do two cards face up; no verdict comes before a draw.
bool isCountSound(const SnapshotFields& fields, const char** why) {
    const bool twoUp = fields.state == static_cast<std::int64_t>(PickState::TWO_CARDS_REVEALED);
    std::int64_t emptied = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(2 * fields.pairs); ++i) {
        emptied += fields.removed[i];
    }
    // The division is exact because the board check allows emptied places only in pairs. With 6
    // places emptied and two cards face up, at least 3 + 1 = 4 draws must have been made.
    const std::int64_t needed = emptied / 2 + (twoUp ? 1 : 0);
    const bool judged = fields.message != static_cast<std::int64_t>(MessageKind::MESSAGE_NONE);
    // A negative count falls to the first test, as needed is never below 0. The upper bound keeps
    // the count within 32 bits, so narrowing it later preserves its value.
    if (fields.draws < needed || fields.draws >= static_cast<std::int64_t>(UINT32_MAX) ||
        (judged && fields.draws == 0)) {
        *why = "a count of draws out of range";
        return false;
    }
    return true;
}

}  // namespace

bool writeGameSnapshot(const GameData* gameData, SnapshotText* text) {
    const CardsData& cards = gameData->cards;
    // Built before the deck is tested, because its constructor empties the text and the early
    // return must leave an empty one.
    TextWriter writer(text);
    if (cards.cardValues == nullptr || cards.removedCards == nullptr) {
        return false;  // no deck, nothing to come back to
    }
    writer.append(
        "{\"format\":%d,\"pairs\":%u,\"draws\":%u,\"state\":%u,\"first\":%u,\"second\":%u,"
        "\"message\":%u,\"faces\":[",
        kSnapshotFormat, cards.pairsCount, cards.drawsCount,
        static_cast<std::uint32_t>(cards.pickState), cards.firstCardIndex, cards.secondCardIndex,
        static_cast<std::uint32_t>(cards.messageKind));
    const std::uint32_t positions = noCardFor(cards.pairsCount);
    for (std::uint32_t i = 0; i < positions; ++i) {
        // The comma goes before each value but the first, since the reader accepts no trailing
        // comma.
        writer.append(i == 0 ? "%d" : ",%d", cards.cardValues[i]);
    }
    writer.append("],\"removed\":[");
    for (std::uint32_t i = 0; i < positions; ++i) {
        writer.append(i == 0 ? "%d" : ",%d", cards.removedCards[i] ? 1 : 0);
    }
    writer.append("]}");
    // What was written up to the failed piece is only part of a game, so it is wiped rather than
    // left for a caller to store.
    if (!writer.fits()) {
        (*text)[0] = '\0';
    }
    return writer.fits();
}

// The checks run left to right and stop at the first failure, whose reason stays in why. Until all
// have passed, the caller's snapshot is left as it was.
bool readGameSnapshot(const char* text, GameSnapshot* snapshot, const char** why) {
    SnapshotFields fields{};
    if (!parseFields(text, &fields, why) || !isBoardSound(fields, why) ||
        !isTurnSound(fields, why) || !isCountSound(fields, why)) {
        return false;
    }
    *snapshot = GameSnapshot{};
    // These narrowing casts and enum conversions keep their values because the checks have bounded
    // each field.
    snapshot->pairsCount = static_cast<std::int32_t>(fields.pairs);
    snapshot->drawsCount = static_cast<std::uint32_t>(fields.draws);
    snapshot->pickState = static_cast<PickState>(fields.state);
    snapshot->firstCardIndex = static_cast<std::uint32_t>(fields.first);
    snapshot->secondCardIndex = static_cast<std::uint32_t>(fields.second);
    snapshot->messageKind = static_cast<MessageKind>(fields.message);
    // Places beyond this board's length keep the zeros and false set by the clearing above.
    for (std::size_t i = 0; i < fields.facesCount; ++i) {
        snapshot->cardValues[i] = static_cast<std::int32_t>(fields.faces[i]);
        snapshot->removedCards[i] = fields.removed[i] == 1;
    }
    *why = "";
    return true;
}

void dealKeptCards(CardsData* cards, const GameSnapshot* snapshot) {
    const auto pairs = static_cast<std::uint32_t>(snapshot->pairsCount);
    // The ordinary dealing steps come first and the kept values are written over their results;
    // the other way round, the new deal would replace the kept game.
    setLinearCardsValue(cards, pairs);
    initMiscellaneous(cards, pairs);
    if (cards->cardValues == nullptr) {
        return;  // as a new deal without memory: no board
    }
    for (std::uint32_t i = 0; i < noCardFor(pairs); ++i) {
        cards->cardValues[i] = snapshot->cardValues[i];
        cards->removedCards[i] = snapshot->removedCards[i];
    }
    // The turn is restored as a whole, since the state and the two card indexes were checked
    // against each other.
    cards->pickState = snapshot->pickState;
    cards->firstCardIndex = snapshot->firstCardIndex;
    cards->secondCardIndex = snapshot->secondCardIndex;
    cards->messageKind = snapshot->messageKind;
    cards->drawsCount = snapshot->drawsCount;
}
