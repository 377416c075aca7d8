#include "main/services/Quotes.h"

namespace kb::Quotes {

namespace {

const std::vector<Quote> kWords = {
    {QStringLiteral("The pleasant smell of earth after rain falls on dry ground."), QStringLiteral("Petrichor"), QStringLiteral("noun · PET-ri-kor")},
    {QStringLiteral("Finding something good without looking for it."), QStringLiteral("Serendipity"), QStringLiteral("noun · ser-en-DIP-i-tee")},
    {QStringLiteral("Lasting a very short time; here and then gone."), QStringLiteral("Ephemeral"), QStringLiteral("adjective · ih-FEM-er-ul")},
    {QStringLiteral("The light of the setting sun, or the hour just after it."), QStringLiteral("Gloaming"), QStringLiteral("noun · GLOH-ming")},
    {QStringLiteral("A sudden flash of understanding."), QStringLiteral("Epiphany"), QStringLiteral("noun · ih-PIF-uh-nee")},
    {QStringLiteral("Done with such skill that it looks effortless."), QStringLiteral("Sprezzatura"), QStringLiteral("noun · sprets-uh-TOOR-uh")},
    {QStringLiteral("Light shining through the leaves of trees."), QStringLiteral("Komorebi"), QStringLiteral("noun, Japanese · koh-moh-REH-bee")},
    {QStringLiteral("Unwilling to take action; slow or lazy."), QStringLiteral("Indolent"), QStringLiteral("adjective · IN-duh-lunt")},
    {QStringLiteral("A quiet, cosy contentment, ideally with candles."), QStringLiteral("Hygge"), QStringLiteral("noun, Danish · HOO-guh")},
    {QStringLiteral("Clear and easy to understand; brightly lucid."), QStringLiteral("Pellucid"), QStringLiteral("adjective · puh-LOO-sid")},
    {QStringLiteral("Very old, or old-fashioned."), QStringLiteral("Antediluvian"), QStringLiteral("adjective · an-tee-dih-LOO-vee-un")},
    {QStringLiteral("The habit of putting things off."), QStringLiteral("Procrastination"), QStringLiteral("noun · pruh-kras-tuh-NAY-shun")},
    {QStringLiteral("Wandering from place to place without a fixed home."), QStringLiteral("Peripatetic"), QStringLiteral("adjective · per-uh-puh-TET-ik")},
    {QStringLiteral("A pleasing combination of sounds, as of birdsong or verse."), QStringLiteral("Euphony"), QStringLiteral("noun · YOO-fuh-nee")},
    {QStringLiteral("Showing great attention to detail."), QStringLiteral("Meticulous"), QStringLiteral("adjective · muh-TIK-yuh-lus")},
    {QStringLiteral("The state of being alone and liking it."), QStringLiteral("Solitude"), QStringLiteral("noun · SOL-ih-tood")},
    {QStringLiteral("Able to recover quickly from difficulty."), QStringLiteral("Resilient"), QStringLiteral("adjective · rih-ZIL-yunt")},
    {QStringLiteral("Full of energy and enthusiasm."), QStringLiteral("Ebullient"), QStringLiteral("adjective · ih-BUL-yunt")},
    {QStringLiteral("A feeling of longing for something absent or lost."), QStringLiteral("Saudade"), QStringLiteral("noun, Portuguese · sow-DAH-djee")},
    {QStringLiteral("To dawdle, or to waste time aimlessly."), QStringLiteral("Dilly-dally"), QStringLiteral("verb · DIL-ee-dal-ee")},
    {QStringLiteral("Brief and to the point."), QStringLiteral("Laconic"), QStringLiteral("adjective · luh-KON-ik")},
    {QStringLiteral("Present, appearing or found everywhere."), QStringLiteral("Ubiquitous"), QStringLiteral("adjective · yoo-BIK-wih-tus")},
    {QStringLiteral("A deep, restful sleep or calm."), QStringLiteral("Halcyon"), QStringLiteral("adjective · HAL-see-un")},
    {QStringLiteral("The moon's reflection on water, like a road."), QStringLiteral("Mångata"), QStringLiteral("noun, Swedish · MOAN-gah-tah")},
    {QStringLiteral("Kind and generous in forgiving."), QStringLiteral("Magnanimous"), QStringLiteral("adjective · mag-NAN-ih-mus")},
    {QStringLiteral("Speaking or writing fluently and persuasively."), QStringLiteral("Eloquent"), QStringLiteral("adjective · EL-uh-kwunt")},
    {QStringLiteral("A great amount or number; a multitude."), QStringLiteral("Plethora"), QStringLiteral("noun · PLETH-er-uh")},
    {QStringLiteral("To think deeply and at length."), QStringLiteral("Ruminate"), QStringLiteral("verb · ROO-mih-nayt")},
    {QStringLiteral("Graceful and light in movement."), QStringLiteral("Lissome"), QStringLiteral("adjective · LIS-um")},
    {QStringLiteral("Talkative, especially about trivial things."), QStringLiteral("Loquacious"), QStringLiteral("adjective · loh-KWAY-shus")},
    {QStringLiteral("The faint glow of stars and planets, or anything that twinkles."), QStringLiteral("Scintilla"), QStringLiteral("noun · sin-TIL-uh")},
    {QStringLiteral("Shining with a soft, glowing light."), QStringLiteral("Luminous"), QStringLiteral("adjective · LOO-mih-nus")},
    {QStringLiteral("Bold and confident in the face of danger."), QStringLiteral("Intrepid"), QStringLiteral("adjective · in-TREP-id")},
    {QStringLiteral("A friendly, informal chat."), QStringLiteral("Confab"), QStringLiteral("noun · KON-fab")},
    {QStringLiteral("Having many forms or kinds."), QStringLiteral("Multifarious"), QStringLiteral("adjective · mul-tih-FAIR-ee-us")},
    {QStringLiteral("Happening in the hours before dawn."), QStringLiteral("Antelucan"), QStringLiteral("adjective · an-tee-LOO-kun")},
    {QStringLiteral("Gentle and soothing; making calm."), QStringLiteral("Emollient"), QStringLiteral("adjective · ih-MOL-yunt")},
    {QStringLiteral("The warmth of the sun on a winter's day."), QStringLiteral("Apricity"), QStringLiteral("noun · uh-PRIS-ih-tee")},
    {QStringLiteral("The sound of leaves rustling in the wind."), QStringLiteral("Psithurism"), QStringLiteral("noun · SITH-yoo-riz-um")},
    {QStringLiteral("Working hard and carefully."), QStringLiteral("Assiduous"), QStringLiteral("adjective · uh-SIJ-oo-us")},
};
const std::vector<Quote> kSayings = {
    {QStringLiteral("We suffer more often in imagination than in reality."), QStringLiteral("Seneca"), std::nullopt},
    {QStringLiteral("Luck is what happens when preparation meets opportunity."), QStringLiteral("Seneca"), std::nullopt},
    {QStringLiteral("While we are postponing, life speeds by."), QStringLiteral("Seneca"), std::nullopt},
    {QStringLiteral("The happiness of your life depends upon the quality of your thoughts."), QStringLiteral("Marcus Aurelius"), std::nullopt},
    {QStringLiteral("Waste no more time arguing what a good man should be. Be one."), QStringLiteral("Marcus Aurelius"), std::nullopt},
    {QStringLiteral("Very little is needed to make a happy life."), QStringLiteral("Marcus Aurelius"), std::nullopt},
    {QStringLiteral("First say to yourself what you would be; then do what you have to do."), QStringLiteral("Epictetus"), std::nullopt},
    {QStringLiteral("No man is free who is not master of himself."), QStringLiteral("Epictetus"), std::nullopt},
    {QStringLiteral("The journey of a thousand miles begins with a single step."), QStringLiteral("Lao Tzu"), std::nullopt},
    {QStringLiteral("Nature does not hurry, yet everything is accomplished."), QStringLiteral("Lao Tzu"), std::nullopt},
    {QStringLiteral("It does not matter how slowly you go as long as you do not stop."), QStringLiteral("Confucius"), std::nullopt},
    {QStringLiteral("Well begun is half done."), QStringLiteral("Aristotle"), std::nullopt},
    {QStringLiteral("The secret of getting ahead is getting started."), QStringLiteral("Mark Twain"), std::nullopt},
    {QStringLiteral("Kindness is the language which the deaf can hear and the blind can see."), QStringLiteral("Mark Twain"), std::nullopt},
    {QStringLiteral("Go confidently in the direction of your dreams."), QStringLiteral("Henry David Thoreau"), std::nullopt},
    {QStringLiteral("Our life is frittered away by detail. Simplify, simplify."), QStringLiteral("Henry David Thoreau"), std::nullopt},
    {QStringLiteral("It's not what you look at that matters, it's what you see."), QStringLiteral("Henry David Thoreau"), std::nullopt},
    {QStringLiteral("Adopt the pace of nature: her secret is patience."), QStringLiteral("Ralph Waldo Emerson"), std::nullopt},
    {QStringLiteral("Finish each day and be done with it."), QStringLiteral("Ralph Waldo Emerson"), std::nullopt},
    {QStringLiteral("Nothing great was ever achieved without enthusiasm."), QStringLiteral("Ralph Waldo Emerson"), std::nullopt},
    {QStringLiteral("Energy and persistence conquer all things."), QStringLiteral("Benjamin Franklin"), std::nullopt},
    {QStringLiteral("Well done is better than well said."), QStringLiteral("Benjamin Franklin"), std::nullopt},
    {QStringLiteral("Lost time is never found again."), QStringLiteral("Benjamin Franklin"), std::nullopt},
    {QStringLiteral("Simplicity is the ultimate sophistication."), QStringLiteral("Attributed to Leonardo da Vinci"), std::nullopt},
    {QStringLiteral("Genius is one per cent inspiration and ninety-nine per cent perspiration."), QStringLiteral("Thomas Edison"), std::nullopt},
    {QStringLiteral("Whatever you are, be a good one."), QStringLiteral("Attributed to Abraham Lincoln"), std::nullopt},
    {QStringLiteral("Do what you can, with what you have, where you are."), QStringLiteral("Theodore Roosevelt"), std::nullopt},
    {QStringLiteral("Keep your face always toward the sunshine."), QStringLiteral("Walt Whitman"), std::nullopt},
    {QStringLiteral("The best way out is always through."), QStringLiteral("Robert Frost"), std::nullopt},
    {QStringLiteral("Be kind, for everyone you meet is fighting a hard battle."), QStringLiteral("Attributed to Plato"), std::nullopt},
    {QStringLiteral("One must still have chaos in oneself to give birth to a dancing star."), QStringLiteral("Friedrich Nietzsche"), std::nullopt},
    {QStringLiteral("He who has a why to live can bear almost any how."), QStringLiteral("Friedrich Nietzsche"), std::nullopt},
    {QStringLiteral("Life can only be understood backwards; but it must be lived forwards."), QStringLiteral("Søren Kierkegaard"), std::nullopt},
    {QStringLiteral("The only true wisdom is in knowing you know nothing."), QStringLiteral("After Socrates"), std::nullopt},
    {QStringLiteral("Begin at once to live."), QStringLiteral("Seneca"), std::nullopt},
    {QStringLiteral("Dwell on the beauty of life. Watch the stars, and see yourself running with them."), QStringLiteral("Marcus Aurelius"), std::nullopt},
    {QStringLiteral("Act as if what you do makes a difference. It does."), QStringLiteral("William James"), std::nullopt},
    {QStringLiteral("I am not afraid of storms, for I am learning how to sail my ship."), QStringLiteral("Louisa May Alcott"), std::nullopt},
    {QStringLiteral("Opportunity is missed by most people because it looks like work."), QStringLiteral("Attributed to Thomas Edison"), std::nullopt},
    {QStringLiteral("Every artist was first an amateur."), QStringLiteral("Ralph Waldo Emerson"), std::nullopt},
    {QStringLiteral("To live is the rarest thing in the world. Most people exist, that is all."), QStringLiteral("Oscar Wilde"), std::nullopt},
    {QStringLiteral("What we think, we become."), QStringLiteral("After the Dhammapada"), std::nullopt},
    {QStringLiteral("Fall seven times, stand up eight."), QStringLiteral("Japanese proverb"), std::nullopt},
    {QStringLiteral("The best time to plant a tree was twenty years ago. The second best time is now."), QStringLiteral("Proverb"), std::nullopt},
    {QStringLiteral("Slow and steady wins the race."), QStringLiteral("Aesop"), std::nullopt},
    {QStringLiteral("Necessity is the mother of invention."), QStringLiteral("Proverb, after Plato"), std::nullopt},
    {QStringLiteral("Where there is love there is life."), QStringLiteral("Attributed to Mahatma Gandhi"), std::nullopt},
    {QStringLiteral("The mind is everything. What you think you become."), QStringLiteral("Attributed to the Buddha"), std::nullopt},
    {QStringLiteral("Hope is the thing with feathers that perches in the soul."), QStringLiteral("Emily Dickinson"), std::nullopt},
    {QStringLiteral("Forever is composed of nows."), QStringLiteral("Emily Dickinson"), std::nullopt},
    {QStringLiteral("Dost thou love life? Then do not squander time."), QStringLiteral("Benjamin Franklin"), std::nullopt},
    {QStringLiteral("Little strokes fell great oaks."), QStringLiteral("Benjamin Franklin"), std::nullopt},
    {QStringLiteral("Each day provides its own gifts."), QStringLiteral("Marcus Aurelius"), std::nullopt},
    {QStringLiteral("It always seems impossible until it's done."), QStringLiteral("Proverb"), std::nullopt},
    {QStringLiteral("A smooth sea never made a skilled sailor."), QStringLiteral("Proverb"), std::nullopt},
    {QStringLiteral("The secret of happiness is freedom, and the secret of freedom is courage."), QStringLiteral("Thucydides"), std::nullopt},
};

}  // namespace

const std::vector<Quote>& words() { return kWords; }
const std::vector<Quote>& sayings() { return kSayings; }

qint64 dayOrdinal(const QDateTime& date) {
    const QDate day = date.toLocalTime().date();
    if (!day.isValid()) return 0;
    // The era begins on 1 January of year 1 in the Julian calendar (the calendar counts Julian
    // before its 1582 switch), Julian day 1721424: two days before the proleptic Gregorian one.
    constexpr qint64 kEraStartJulianDay = 1721424;
    return day.toJulianDay() - kEraStartJulianDay + 1;
}

Quote entry(bool useWords, const QDateTime& date, qint64 offset) {
    const std::vector<Quote>& table = useWords ? kWords : kSayings;
    const auto n = static_cast<qint64>(table.size());
    // Unsigned arithmetic wraps like the signed 64-bit product would, without undefined behaviour.
    const auto k = static_cast<qint64>((static_cast<quint64>(dayOrdinal(date)) + static_cast<quint64>(offset)) * 7919u);
    const qint64 index = ((k % n) + n) % n;
    return table[static_cast<std::size_t>(index)];
}

}  // namespace kb::Quotes
