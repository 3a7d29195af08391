// Fills the test's back-end with a small world of profiles, leagues,
// friendships and gifts, through its REST interface and the master key, and
// writes the ids the test needs to the file named by its argument.
const fs = require("fs");

const url = process.env.CLOUD_URL;
const headers = {
  "X-Parse-Application-Id": process.env.CLOUD_APP_ID,
  "X-Parse-Master-Key": process.env.CLOUD_MASTER_KEY,
  "Content-Type": "application/json",
};

async function post(path, body) {
  const reply = await fetch(url + path, { method: "POST", headers, body: JSON.stringify(body) });
  const json = await reply.json();
  if (!reply.ok) throw new Error(path + ": " + JSON.stringify(json));
  return json.objectId;
}
const pointer = (className, objectId) => ({ __type: "Pointer", className, objectId });
const date = (iso) => ({ __type: "Date", iso });
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function main() {
  const fixture = { users: {}, infos: {}, leagues: {}, gifts: {} };
  const people = [
    ["zahra", 250, "2026-12-27T08:00:00.000Z", '{"level":12,"djinns":["ifrit"]}'],
    ["farid", 300, "2026-12-28T10:00:00.000Z", '{"level":14}'],
    ["layla", 120, "2026-12-29T01:00:00.000Z", '{"level":9}'],
    ["omar", 900, "2026-12-26T12:00:00.000Z", '{"level":30}'],
    ["noor", 40, "2026-12-29T02:00:00.000Z", '{"level":3}'],
  ];
  for (const [name, wanted, lastLogin, stats] of people) {
    const password = "sand-" + name;
    const userId = await post("/users", { username: name, password });
    fixture.users[name] = { objectId: userId, password };
    fixture.infos[name] = await post("/classes/UserInfo", {
      user: pointer("_User", userId), displayName: name, wanted, lastLogin: date(lastLogin), stats,
    });
  }
  fixture.leagues.bronze = await post("/classes/WantedLeague", { name: "bronze", maximum: 99 });
  fixture.leagues.silver = await post("/classes/WantedLeague", { name: "silver", minimum: 100, maximum: 499 });
  fixture.leagues.gold = await post("/classes/WantedLeague", { name: "gold", minimum: 500 });
  fixture.leagues.retired = await post("/classes/WantedLeague", { name: "retired" });

  const info = (name) => pointer("UserInfo", fixture.infos[name]);
  for (const [a, b] of [["zahra", "farid"], ["layla", "zahra"], ["farid", "omar"]])
    await post("/classes/Friendship", { user1: info(a), user2: info(b) });

  const gift = (from, to, expireAt, taken) =>
    post("/classes/Gift", { sender: info(from), receiver: info(to), expireAt: date(expireAt), taken });
  fixture.gifts.open = await gift("farid", "zahra", "2030-01-01T00:00:00.000Z", false);
  fixture.gifts.taken = await gift("layla", "zahra", "2030-01-01T00:00:00.000Z", true);
  fixture.gifts.expired = await gift("omar", "zahra", "2020-01-01T00:00:00.000Z", false);
  fixture.gifts.sentBefore = await gift("zahra", "layla", "2030-01-01T00:00:00.000Z", false);
  // The day starts on the next whole second: one gift was sent before it, one after.
  await sleep(1000 - (Date.now() % 1000) + 50);
  fixture.dayStart = Math.floor(Date.now() / 1000);
  await sleep(200);
  fixture.gifts.sentToday = await gift("zahra", "omar", "2030-01-01T00:00:00.000Z", false);

  fs.writeFileSync(process.argv[2], JSON.stringify(fixture, null, 2));
}

main().catch((e) => {
  console.error("Seeding the cloud back-end failed: " + e.message);
  process.exit(1);
});
