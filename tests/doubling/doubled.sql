-- The demo hospital with every one-to-many relation its reports join given a second row that adds
-- nothing: what is paid, owed, counted or kept stays the same, only spread over two rows (or
-- repeated, where a second row says it once more). A report prints the same totals over these rows
-- as over the demo rows, unless it counts rows on purpose.

-- A second address of every patient who has one, after the first by key.
insert into alamat_m (id, statusenabled, nocmfk, alamatlengkap, namakotakabupaten, kodepos)
select id + 1000000000, statusenabled, nocmfk, 'Alamat kedua ' || coalesce(alamatlengkap, ''), namakotakabupaten, kodepos
from alamat_m;

-- Every guarantor share in two halves, the second posted under the same posting as the first.
create temp table share2 as select * from strukpelayananpenjamin_t;
update share2 set norec = norec || '-2';
insert into strukpelayananpenjamin_t select * from share2;
update strukpelayananpenjamin_t
set totalppenjamin = totalppenjamin / 2, totalharusdibayar = totalharusdibayar / 2,
    totalsudahdibayar = totalsudahdibayar / 2, totalbiaya = totalbiaya / 2;
create temp table posting2 as select * from postinghutangpiutang_t;
update posting2 set norec = norec || '-2', nostrukfk = nostrukfk || '-2';
insert into postinghutangpiutang_t select * from posting2 where nostrukfk in (select norec from strukpelayananpenjamin_t);

-- Every posting line twice: a second line of the same posting carries the same share, which still
-- counts once.
create temp table postingtwin as select * from postinghutangpiutang_t;
update postingtwin set norec = norec || '-twin';
insert into postinghutangpiutang_t select * from postingtwin;

-- Every payment row of a receipt in two rows of the same kind; a row the journal has posted stays
-- whole, as its posting is. A receipt paid in several kinds has its rows in two halves, which still
-- add up to it. A receipt paid in one kind has the first half and a row without an amount, as a
-- hospital's rows may be: the row without an amount takes the other half.
create temp table payment2 as
select * from strukbuktipenerimaancarabayar_t
where norec not in (select norecrelated from postingjurnaltransaksi_t where norecrelated is not null);
create temp table onekind as
select nosbmfk from strukbuktipenerimaancarabayar_t group by nosbmfk having count(distinct objectcarabayarfk) <= 1;
update strukbuktipenerimaancarabayar_t set totaldibayar = totaldibayar / 2 where norec in (select norec from payment2);
update payment2 set norec = norec || '-2',
                    totaldibayar = case when nosbmfk in (select nosbmfk from onekind) then null else totaldibayar / 2 end;
insert into strukbuktipenerimaancarabayar_t select * from payment2;

-- Rows that do not make their receipt, as a desk writes them: every third receipt paid in one kind
-- keeps only its halves, which fall short, the rest going onto its first row; the first cash row of
-- every second receipt paid in several kinds holds the change given back (a tenth of the receipt
-- more than its part), which comes off the cash.
create temp table shaped as
select sbm.norec, sbm.totaldibayar, row_number() over (order by sbm.norec) as n,
       sbm.norec in (select nosbmfk from onekind) as onekind
from strukbuktipenerimaan_t sbm
where sbm.norec in (select nosbmfk from payment2);
delete from strukbuktipenerimaancarabayar_t
where norec in (select norec from payment2)
  and nosbmfk in (select norec from shaped where onekind and n % 3 = 1);
update strukbuktipenerimaancarabayar_t c
set totaldibayar = c.totaldibayar + s.totaldibayar / 10
from shaped s
where s.norec = c.nosbmfk and not s.onekind and s.n % 2 = 0 and s.totaldibayar > 0
  and c.norec = (select min(f.norec) from strukbuktipenerimaancarabayar_t f
                 where f.nosbmfk = c.nosbmfk and f.objectcarabayarfk = 1 and f.norec not in (select norec from payment2)
                   and f.norec not in (select norecrelated from postingjurnaltransaksi_t where norecrelated is not null));

-- Every visit with two services or more gets a second visit of the registration, in another room of
-- the same name and department, and every second service (with its fee components) moves to it. A
-- prescription's lines stay with the visit the prescription names. The rooms the samples print a
-- room's own documents for (the laboratory's daily recap, a ward's service slip) keep the second
-- visit in the room itself.
create temp table room2 as select * from ruangan_m;
update room2 set id = id + 100000000;
insert into ruangan_m select * from room2;
create temp table moved as
select pp.norec as service, pp.noregistrasifk as visit
from (select norec, noregistrasifk,
             row_number() over (partition by noregistrasifk order by norec) as n
      from pelayananpasien_t
      where strukresepfk is null and noregistrasifk is not null) pp
where pp.n % 2 = 0;
create temp table visit2 as select * from antrianpasiendiperiksa_t where norec in (select visit from moved);
update visit2 set norec = norec || '-2',
                  objectruanganfk = case when objectruanganfk in (276, 110105) then objectruanganfk else objectruanganfk + 100000000 end;
insert into antrianpasiendiperiksa_t select * from visit2;
update pelayananpasien_t set noregistrasifk = noregistrasifk || '-2' where norec in (select service from moved);
update pelayananpasiendetail_t set noregistrasifk = noregistrasifk || '-2'
where pelayananpasien in (select service from moved);

-- A second receipt line of every stock-take closing that has one, later expiring.
create temp table closingline2 as select * from strukpelayanandetail_t where noclosingfk is not null;
update closingline2 set norec = norec || '-2', nostrukfk = null, tglkadaluarsa = tglkadaluarsa + interval '1 year';
insert into strukpelayanandetail_t select * from closingline2;

-- A default-room revenue mapping row of every product type that has only rooms' own rows, and a
-- second reversal mapping row of every room that has one.
insert into mapjurnalmanual (id, jpid, objectruanganfk, kdperkiraan, namaperkiraan, jenis)
select 1000000000 + min(id), jpid, 999, '49999999999999', 'Pendapatan lain', 'Pendapatan'
from mapjurnalmanual m
where jenis = 'Pendapatan' and objectruanganfk <> 999
  and not exists (select 1 from mapjurnalmanual d where d.jenis = m.jenis and d.jpid = m.jpid and d.objectruanganfk = 999)
group by jpid;
insert into mapjurnalmanual (id, jpid, objectruanganfk, kdperkiraan, namaperkiraan, jenis)
select 1100000000 + id, jpid, objectruanganfk, kdperkiraan || '9', namaperkiraan || ' (2)', jenis
from mapjurnalmanual
where jenis = 'JurnalBalik';

-- Every department has a namesake of its own, with a namesake of each of its rooms, as two wings of
-- a hospital may each have a clinic of one name: a line that names its room by name counts once.
create temp table department2 as select * from departemen_m;
update department2 set id = id + 100000000;
insert into departemen_m select * from department2;
create temp table namesake as select * from ruangan_m where id < 100000000;
update namesake set id = id + 200000000, objectdepartemenfk = objectdepartemenfk + 100000000;
insert into ruangan_m select * from namesake;
