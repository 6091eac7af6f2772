// Russian subtitle text written for the detection tests and the detection measurement, and
// its bytes in each single-byte Cyrillic page.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/code_pages.hpp"
#include "encoding/utf8.hpp"

namespace kestro::test_support {

// Short replies, each of which may be a whole subtitle file.
inline constexpr std::string_view kRussianWords[] = {
    "Нет!",      "Да.",      "Стой!",    "Что?",      "Привет.",       "Спасибо.", "Пока!",
    "Ладно.",    "Конечно!", "Ого!",     "Мама!",     "Папа?",         "Беги!",    "Тихо!",
    "Помогите!", "Извини.",  "Хорошо.",  "Почему?",   "Куда?",         "Кто там?", "Ай!",
    "Ну?",       "Всё.",     "Ещё!",     "Смотри!",   "Держи.",        "Быстрее!", "Алло?",
    "Серёжа!",   "Слушай.",  "Отлично!", "Вот.",      "Здравствуйте.", "Точно?",   "Иди!",
    "Сюда!",     "Садись.",  "Ясно.",    "Жаль.",     "Ура!",          "Молчи!",   "Готово.",
    "Правда?",   "Понятно.", "Вперёд!",  "Огонь!",    "Назад!",        "Стоп.",    "Эй!",
    "Никогда.",  "Зачем?",   "Давай!",   "Чёрт!",     "Прости.",       "Угу.",     "Наверное.",
    "Минуту.",   "Я?",       "НЕТ!",     "ВНИМАНИЕ!",
};

// Subtitles of a few made-up scenes; a '\n' parts the lines of one subtitle.
inline constexpr std::string_view kRussianSubtitles[] = {
    "Где ты был всю ночь?",
    "Я звонила тебе раз двадцать!",
    "- Телефон сел.\n- Опять?",
    "Не начинай, пожалуйста.\nЯ очень устал.",
    "Ужин на плите, если хочешь.",
    "Спасибо, мам. Я потом.",
    "ПАПА: Кто-нибудь видел мои ключи?",
    "Они висят у двери, как всегда.",
    "Ах да... Точно.",
    "Завтра едем к бабушке, не забудь.",
    "Опять на электричке? Это же три часа!",
    "Зато увидишь Волгу. Тебе понравится.",
    "Следующая станция — «Речной вокзал».",
    "Осторожно, двери закрываются.",
    "Молодой человек, уступите место.",
    "Извините, я не заметил.",
    "Ничего страшного, сынок.",
    "Мы приехали. Бабушка уже ждёт нас.",
    "Ой, как ты вырос! Совсем взрослый.",
    "Проходите, проходите, пироги ещё горячие.",
    "Дело № 17. Убийство на Садовой улице.",
    "Тело нашли в шесть утра, дворник.",
    "Следов взлома нет. Дверь была заперта изнутри.",
    "- Кто владелец квартиры?\n- Некто Зайцев, Игорь Петрович.",
    "Он работал в банке «Северный кредит».",
    "Капитан, вам лучше на это взглянуть.",
    "Письмо. Без подписи.",
    "«Ты знаешь, что ты сделал». И всё.",
    "Проверьте отпечатки. И опросите соседей.",
    "ЗАЙЦЕВА: Муж никогда не держал дома денег.",
    "Вы уверены? Подумайте хорошенько.",
    "Я уже всё сказала вашему сержанту.",
    "У него были враги?",
    "Врагов не было. Были должники.",
    "Вот список. Здесь фамилии и суммы.",
    "Интересно... Смотри, кто тут третий.",
    "Тот самый депутат? Не может быть.",
    "Поехали. Пока он не узнал, что мы знаем.",
    "Экипаж, приготовиться к посадке.",
    "Командир, датчики показывают что-то странное.",
    "Уточни. Что значит «странное»?",
    "Сигнал идёт с поверхности. Это не эхо.",
    "Кто-то пытается выйти с нами на связь.",
    "Включи запись. Всё, что услышим, — в журнал.",
    "Это азбука Морзе? Нет, ритм другой.",
    "Похоже на музыку. Ты слышишь?",
    "Не нравится мне это. Разворачиваемся.",
    "Приказ — садиться. Мы не уйдём без ответа.",
    "Двигатели на пятьдесят процентов.\nВысота — два километра.",
    "Держитесь! Сейчас тряхнёт!",
    "Все живы? Доложите по порядку.",
    "Пётр — цел. Анна — цела. Лёша молчит.",
    "Лёша! Лёша, ответь мне!",
    "Я здесь... Голова кружится.",
    "Надевайте шлемы. Выходим через десять минут.",
    "Смотрите! Там, у скал, свет.",
    "Это не наш корабль. И не чужой.",
    "Он... он похож на наш. Только старый.",
    "На борту написано «Заря-1». Это невозможно.",
    "«Заря» пропала сорок лет назад.",
    "Привет, это Оля. Оставьте сообщение.",
    "Оля, это я. Перезвони, как сможешь.",
    "Ты где? Мы все уже в кафе.",
    "Заказали тебе капучино и чизкейк.",
    "Я в пробке на Ленинском. Минут двадцать.",
    "Ну вот, опять. Мы тебя не дождёмся.",
    "Кстати, Макс приведёт свою девушку.",
    "Ту самую, из Instagram? Серьёзно?",
    "Её зовут Кира. Она вроде нормальная.",
    "Ладно, посмотрим. Только без шуточек.",
    "Я? Шуточки? Никогда в жизни.",
    "Ребята, знакомьтесь: это Кира.",
    "Очень приятно. Макс много о вас рассказывал.",
    "Надеюсь, только хорошее?",
    "Разное. Но в основном хорошее.",
    "Садись, мы как раз выбираем фильм.",
    "Только не ужасы, умоляю.",
    "Тогда комедию. Или что-нибудь про космос.",
    "Про космос я видела всё. Честно.",
    "Даже «Солярис»? Старый, чёрно-белый?",
    "Он цветной. Но да, видела. Дважды.",
    "Ты мне уже нравишься.",
    "Урок окончен. Домашнее задание на доске.",
    "Параграф девятый, упражнения с первого по пятое.",
    "Иванов, задержись на минутку.",
    "Ты опять списал контрольную у Петровой.",
    "Я не списывал! Мы просто решали вместе.",
    "Одинаковые ошибки в одинаковых местах?",
    "Это совпадение, Марья Ивановна.",
    "Хорошо. Тогда реши эту задачу у доски.",
    "Прямо сейчас? Звонок же был.",
    "Ничего, я не тороплюсь. Бери мел.",
    "Поезд на Москву отправляется с третьего пути.",
    "Граждане пассажиры, будьте внимательны.",
    "Билеты, пожалуйста. Предъявите документы.",
    "Вот паспорт. А билет... сейчас найду.",
    "Без билета — штраф. Пятьсот рублей.",
    "Нашёл! Он был в кармане куртки.",
    "Счастливого пути. Чай разносим в восемь.",
    "Мне с лимоном, если можно.",
    "ГОЛОС ПО РАДИО: В Москве плюс восемнадцать.",
    "Ночью ожидается гроза, ветер до пятнадцати метров.",
    "Отличная погода для рыбалки, ничего не скажешь.",
    "Дед, ты серьёзно собрался на озеро?",
    "А что такого? Рыба в грозу клюёт лучше.",
    "Кто тебе это сказал?",
    "Никто. Пятьдесят лет опыта, внучек.",
    "Бери удочки и не спорь со старшими.",
    "Ладно. Но если нас смоет, виноват будешь ты.",
    "Не смоет. Я знаю это озеро как свои пять пальцев.",
    "Это было в 1998 году, кажется.",
    "Отец тогда работал на заводе ЗИЛ.",
    "Денег не платили по полгода.",
    "Мы ели одну картошку, но были счастливы.",
    "Мама пела по вечерам. Я помню каждую песню.",
    "Подпишите здесь и здесь. Спасибо.",
    "Следующий! Проходите, не задерживайте очередь.",
    "Окно номер пять не работает, идите в шестое.",
    "Почему нельзя было сразу сказать?",
    "Я вам не справочное бюро, мужчина.",
    "Ну и порядки у вас. Безобразие!",
    "Жалобу можете оставить в книге. Она на стене.",
    "Выключи свет. Кажется, там кто-то есть.",
    "Это просто кошка. Успокойся.",
    "У нас нет кошки.",
};

// A page's bytes for the characters it lacks in the samples' punctuation.
inline std::string_view AsciiStandIn(int codePoint) {
  switch (codePoint) {
    case 0x00AB:  // «
    case 0x00BB:  // »
    case 0x201C:
    case 0x201D:
    case 0x201E:
      return "\"";
    case 0x2013:
    case 0x2014:
      return "-";
    // One character becomes three bytes here, so text in a page may hold more bytes than the
    // source has characters.
    case 0x2026:
      return "...";
    case 0x2116:
      return "N";
    default:
      // A character not listed above, a letter included, ends up as a question mark, so a sample
      // with other punctuation needs a case of its own to keep a readable form.
      return "?";
  }
}

// UTF-8 text in `page`, with ASCII stand-ins for punctuation the page lacks (as a converter
// of that time would write them).
inline std::string InCodePage(std::string_view utf8, CyrillicCodePage page) {
  std::string result;
  // The loop header has no step: the index moves by the decoded length, which has to be at least 1
  // inside the text, or the loop would not end. Malformed bytes are not refused, since
  // DecodeUtf8Sequence gives them a code point too, such as 0xD0 for a lead byte cut short by the
  // end.
  for (std::size_t i = 0; i < utf8.size();) {
    const DecodedSequence sequence = DecodeUtf8Sequence(utf8, i);
    i += static_cast<std::size_t>(sequence.length);
    const int byte = CodePointToCodePage(page, sequence.codePoint);
    // Zero counts as a byte of the page; a negative result is what says that the page lacks the
    // character. For « in a page without guillemets the result is negative, and a straight quote
    // is appended instead.
    if (byte >= 0)
      result += static_cast<char>(byte);
    else
      result += AsciiStandIn(sequence.codePoint);
  }
  return result;
}

// Subtitle texts of growing size, in UTF-8 with CR LF line ends: the four sizes a measurement
// looks at, each with `kSampleCount` samples.
enum class SampleSize { kOneWord, kOneSubtitle, kTenSubtitles, kWholeFile };
// Equal to the number of entries in kRussianWords, so samples 0 to 59 of the one-word size each
// take a different reply. A greater count would bring repeats there.
inline constexpr int kSampleCount = 60;

// Puts a CR before each LF, byte by byte. That is correct for UTF-8, where the bytes of a longer
// character are all 0x80 or above and can't be mistaken for a line feed. The text must have bare
// LF line ends: an existing CR LF would become CR CR LF.
inline std::string WithCrLf(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// Subtitles `first`, `first + 1`, ... (round the list) as a plain subtitle file: groups of
// lines parted by empty lines.
inline std::string SubtitleRun(std::size_t first, std::size_t count) {
  constexpr std::size_t kTotal = std::size(kRussianSubtitles);
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    // The line end that closes a subtitle and the empty line after it are written together, ahead
    // of each entry but the first, so a run does not end in an empty line.
    if (i > 0) text += "\r\n\r\n";
    // The remainder wraps past the end of the list: with its 125 entries, a run of ten from 118
    // takes 118 to 124 and then 0 to 2.
    text += WithCrLf(kRussianSubtitles[(first + i) % kTotal]);
  }
  // The last subtitle gets its line end here. A count of 0 gives this line end alone.
  return text + "\r\n";
}

// A whole file: every subtitle, in an order of its own per sample, numbered as in SubRip.
inline std::string WholeSubtitleFile(int sample) {
  std::vector<std::size_t> order(std::size(kRussianSubtitles));
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // Seeding with the sample number makes the order repeatable from run to run. The generator's
  // numbers are fixed by the C++ standard, but the way std::shuffle uses them is not, so another
  // standard library may give other orders.
  std::mt19937 random(static_cast<unsigned>(sample));
  std::shuffle(order.begin(), order.end(), random);
  std::string text;
  int seconds = 1;
  // Each subtitle starts three seconds after the one before and lasts two, which leaves a second
  // between them. Entry 21 starts at 1 + 20 * 3 = 61 seconds and gets the times 00:01:01,000 and
  // 00:01:03,000.
  for (std::size_t i = 0; i < order.size(); ++i, seconds += 3) {
    const auto clock = [](int s) {
      std::array<char, 16> out{};
      // Twelve characters and the closing NUL fit the 16 bytes. The hour is fixed at 00, which
      // holds while times stay below 3600 seconds; the 125 subtitles end at 375.
      std::snprintf(out.data(), out.size(), "00:%02d:%02d,000", s / 60 % 60, s % 60);
      return std::string(out.data());
    };
    text += std::to_string(i + 1) + "\r\n" + clock(seconds) + " --> " + clock(seconds + 2) +
            "\r\n" + WithCrLf(kRussianSubtitles[order[i]]) + "\r\n\r\n";
  }
  return text;
}

// `utf8` with every Russian letter a capital, as hearing-impaired captions and many old
// subtitle files are written.
inline std::string InCapitals(std::string_view utf8) {
  std::string result;
  for (std::size_t i = 0; i < utf8.size();) {
    const DecodedSequence sequence = DecodeUtf8Sequence(utf8, i);
    int codePoint = sequence.codePoint;
    // The letters а to я lie at U+0430 to U+044F and their capitals exactly 0x20 lower, so п,
    // U+043F, becomes U+041F. Latin letters are left as they are.
    if (codePoint >= 0x430 && codePoint <= 0x44F) codePoint -= 0x20;
    // ё stands outside that range and its capital is 0x50 lower, so it needs a step of its own. A
    // letter shifted by the line before is at most U+042F and can't match here.
    if (codePoint == 0x451) codePoint = 0x401;
    // An unchanged character is copied as its source bytes rather than encoded anew, so characters
    // of other lengths and malformed bytes come through as they were.
    if (codePoint == sequence.codePoint) {
      result += utf8.substr(i, static_cast<std::size_t>(sequence.length));
    } else {
      // Two bytes are enough because a changed code point is U+0401 or lies in U+0410 to U+042F.
      // For я the capital is U+042F: the high bits give 0xC0 | 0x10 = 0xD0 and the low six 0x80 |
      // 0x2F = 0xAF. The source bytes were D1 8F, so changing the last byte alone would not do.
      result += static_cast<char>(0xC0 | (codePoint >> 6));
      result += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    i += static_cast<std::size_t>(sequence.length);
  }
  return result;
}

// The same size and number give the same text, so a single sample can be made again on its own.
// The number must not be negative, as the cast below would turn it into a huge index.
inline std::string RussianSample(SampleSize size, int sample) {
  const auto index = static_cast<std::size_t>(sample);
  switch (size) {
    case SampleSize::kOneWord:
      return std::string(kRussianWords[index % std::size(kRussianWords)]) + "\r\n";
    case SampleSize::kOneSubtitle:
      // Steps of two spread the samples over the list: sample 59 starts at 118, still inside it,
      // so no two of the 60 samples start at the same subtitle.
      return SubtitleRun(index * 2, 1);
    case SampleSize::kTenSubtitles:
      // Neighbouring samples overlap: sample 0 holds subtitles 0 to 9 and sample 1 holds 2 to 11,
      // so they share eight and are not independent.
      return SubtitleRun(index * 2, 10);
    case SampleSize::kWholeFile:
      return WholeSubtitleFile(sample);
  }
  // Reached just for a value outside the enumeration. Leaving out a default case lets compilers
  // warn when a new size is not handled.
  return {};
}

}  // namespace kestro::test_support
