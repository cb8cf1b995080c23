// Reads an ADIF (.adi) file with adif-parser-ts and prints what it found as JSON.
const fs = require("fs");
const { AdifParser } = require("adif-parser-ts");
process.stdout.write(JSON.stringify(AdifParser.parseAdi(fs.readFileSync(process.argv[2], "latin1"))));
